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
