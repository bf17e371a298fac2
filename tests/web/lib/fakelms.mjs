// A SCORM 1.2 API that records every call: the data model's values as
// given, every other call answered "true" (or as told), and the calls named
// in throws ("LMSCommit", or "LMSSetValue cmi.core.score.raw" for one
// element) throwing after they are recorded.

export const API_NAMES = ['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue', 'LMSCommit',
                          'LMSGetLastError', 'LMSGetErrorString', 'LMSGetDiagnostic'];

export function fakeLms({ cmi = {}, answers = {}, throws = [] } = {}) {
    const calls = [];
    const api = {};
    for (const name of API_NAMES) {
        api[name] = (...args) => {
            calls.push([name, ...args]);
            if (throws.includes(name) || throws.includes(`${name} ${args[0]}`))
                throw new Error(`${name} threw`);
            if (name === 'LMSGetValue')
                return cmi[args[0]] ?? '';
            if (name in answers)
                return answers[name];
            return name === 'LMSGetLastError' ? '0' : 'true';
        };
    }
    return { api, calls };
}

// An LMS that keeps one attempt between sessions, strict as SCORM 1.2 asks:
// values outside an element's vocabulary or form, read-only elements and
// calls outside a session are refused, each refusal recorded. A commit
// stores what the session set; the finish first applies the LMS's rule for
// a status never set, then stores:
//   'scorm':  browse mode takes browsed, any other mode completed;
//   'moodle': completed first, as Moodle 5.0's player does, so that its
//             browse rule after it never applies.
const FINISH_RULES = {
    scorm: cmi => (cmi.lesson_mode === 'browse' ? 'browsed' : 'completed'),
    moodle: () => 'completed',
};
const STATUS = /^(passed|completed|failed|incomplete|browsed)$/;
const SCORE = value => value === '' || (/^\d+(\.\d+)?$/.test(value) && Number(value) <= 100);
const WRITABLE = [
    ['cmi.core.lesson_status', value => STATUS.test(value)],
    ['cmi.core.score.raw', SCORE], ['cmi.core.score.min', SCORE], ['cmi.core.score.max', SCORE],
    ['cmi.core.session_time', value => /^\d{2,4}:\d\d:\d\d(\.\d{1,2})?$/.test(value) &&
        Number(value.split(':')[1]) < 60 && Number(value.split(':')[2]) < 60],
    [/^cmi\.interactions\.\d+\.id$/, value => /^\S{1,255}$/.test(value)],
    [/^cmi\.interactions\.\d+\.type$/, value => value === 'fill-in'],
    [/^cmi\.interactions\.\d+\.(student_response|correct_responses\.0\.pattern)$/, value => value.length <= 255],
    [/^cmi\.interactions\.\d+\.result$/, value => /^(correct|wrong|unanticipated|neutral)$/.test(value)],
];
const READABLE = ['lesson_status', 'lesson_mode', 'credit', 'entry', 'score.raw', 'score.min', 'score.max'];

// stored: the attempt as the LMS holds it, by the element's name after
// "cmi.core." (lesson_status, lesson_mode, credit, entry, score.raw ...);
// the object is the LMS's own and changes as sessions store into it.
export function attemptLms({ stored, finishRule }) {
    const calls = [];
    const refused = [];
    let session = null;
    let done = false;
    let error = '0';
    const answer = (call, ok, code) => {
        error = ok ? '0' : code;
        if (!ok)
            refused.push([...call, code]);
        return ok ? 'true' : 'false';
    };
    const store = () => {
        for (const [element, value] of Object.entries(session))
            if (element !== 'lesson_mode' && element !== 'credit')
                stored[element] = value;
    };
    const api = {
        LMSInitialize(...args) {
            calls.push(['LMSInitialize', ...args]);
            if (session || done)
                return answer(['LMSInitialize', ...args], false, '101');
            session = { ...stored, lesson_status: stored.lesson_status || 'not attempted' };
            return answer([], true);
        },
        LMSGetValue(element) {
            calls.push(['LMSGetValue', element]);
            const name = element.replace(/^cmi\.core\./, '');
            if (!session) {
                answer(['LMSGetValue', element], false, '301');
                return '';
            }
            if (!element.startsWith('cmi.core.') || !READABLE.includes(name)) {
                answer(['LMSGetValue', element], false, '404');
                return '';
            }
            error = '0';
            return session[name] ?? '';
        },
        LMSSetValue(element, value) {
            calls.push(['LMSSetValue', element, value]);
            const call = ['LMSSetValue', element, value];
            if (!session)
                return answer(call, false, '301');
            const rule = WRITABLE.find(([name]) => (typeof name === 'string' ? name === element : name.test(element)));
            if (!rule)
                return answer(call, false, element.startsWith('cmi.core.') ? '403' : '401');
            if (typeof value !== 'string' || !rule[1](value))
                return answer(call, false, '405');
            session[element.replace(/^cmi\.(core\.)?/, '')] = value;
            return answer(call, true);
        },
        LMSCommit(...args) {
            calls.push(['LMSCommit', ...args]);
            if (!session)
                return answer(['LMSCommit', ...args], false, '301');
            store();
            return answer([], true);
        },
        LMSFinish(...args) {
            calls.push(['LMSFinish', ...args]);
            if (!session)
                return answer(['LMSFinish', ...args], false, '301');
            if (session.lesson_status === 'not attempted')
                session.lesson_status = FINISH_RULES[finishRule](session);
            store();
            session = null;
            done = true;
            return answer([], true);
        },
        LMSGetLastError: () => error,
        LMSGetErrorString: () => '',
        LMSGetDiagnostic: () => '',
    };
    return { api, calls, refused, stored };
}
