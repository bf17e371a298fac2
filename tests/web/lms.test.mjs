// The page's LMS script against a recording SCORM 1.2 API: what it calls at
// launch, at the first check, at a second check and when the page goes, and
// the line the first check adds, over the attempt's status, lesson mode,
// credit and entry, initialize's answer and calls that throw or refuse.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { attemptLms, fakeLms } from './lib/fakelms.mjs';
import { decodeReferences, loadPage, readPage, withMarkups, withQuestions } from './lib/pagescript.mjs';

const SAYS = {
    sent: 'Результат отправлен в курс: эта проверка — итог этой попытки.',
    notSent: 'Результат не удалось отправить в курс; сообщите преподавателю.',
    noLink: 'Результат не удалось отправить в курс: нет связи с курсом. Закройте тест и откройте его в курсе снова.',
    graded: 'Результат уже засчитан в курсе; эта проверка его не меняет.',
    review: 'Это просмотр теста: результат в курс не отправляется.',
    noCredit: 'Эта попытка не оценивается: результат в курс не отправляется.',
};

// The check comes 65.432 s after the launch.
const CHECK_AFTER_MS = 65432;
const SESSION_TIME = '0000:01:05.43';

const get = element => ['LMSGetValue', element];
const set = (element, value) => ['LMSSetValue', element, value];
const INITIALIZE = ['LMSInitialize', ''];
const READ = [get('cmi.core.lesson_status'), get('cmi.core.lesson_mode'), get('cmi.core.credit')];
const MARK_INCOMPLETE = [set('cmi.core.lesson_status', 'incomplete'), ['LMSCommit', '']];
const FINISH = ['LMSFinish', ''];
const FINISH_TIMED = [set('cmi.core.session_time', SESSION_TIME), FINISH];

function radioOf(page, q, mark) {
    const key = page.key[q];
    const wrong = [1, 2, 3].filter(r => r !== key);
    return { R: key, W: wrong[0], V: wrong[1] }[mark];
}

// The check's calls for a plan: score, status, each question in words, commit.
function grade(page, plan) {
    const right = [...plan].filter(mark => mark === 'R').length;
    const raw = plan.length ? Math.round((100 * right) / plan.length) : 0;
    const text = (q, r) => page.labels[`R${q}${r}`];
    const questions = [...plan].flatMap((mark, q) => {
        const at = `cmi.interactions.${q}.`;
        return [
            set(`${at}id`, `Q${q + 1}`),
            set(`${at}type`, 'fill-in'),
            ...(mark === '-' ? [] : [set(`${at}student_response`, text(q, radioOf(page, q, mark)))]),
            set(`${at}correct_responses.0.pattern`, text(q, page.key[q])),
            set(`${at}result`, mark === 'R' ? 'correct' : 'wrong'),
        ];
    });
    return [set('cmi.core.score.min', '0'), set('cmi.core.score.max', '100'),
        set('cmi.core.score.raw', String(raw)), set('cmi.core.lesson_status', 'completed'),
        ...questions, ['LMSCommit', '']];
}

// cmi: what the LMS holds at launch; init: LMSInitialize's answer ('throws'
// to throw); launch and check: the calls expected at each, the check's
// given as a function of the page and plan; note: the check's line.
const FRESH = { launch: [INITIALIZE, ...READ, ...MARK_INCOMPLETE], check: (page, plan) => [...grade(page, plan), ...FINISH_TIMED], note: SAYS.sent };
const RESUMED = { launch: [INITIALIZE, ...READ], check: (page, plan) => [...grade(page, plan), ...FINISH_TIMED], note: SAYS.sent };
const UNGRADED = note => ({ launch: [INITIALIZE, ...READ], check: () => [FINISH], note });
// An attempt without a status of its own: an LMS would complete it at the
// finish, so the session ends unfinished, or marked browsed in browse mode.
const UNGRADED_FRESH = note => ({ ...UNGRADED(note), check: () => [] });
const BROWSED = [set('cmi.core.lesson_status', 'browsed'), FINISH];
const REFUSED = { launch: [INITIALIZE], check: () => [], note: SAYS.noLink };

const core = (status, mode, credit, entry) => ({
    'cmi.core.lesson_status': status, 'cmi.core.lesson_mode': mode, 'cmi.core.credit': credit, 'cmi.core.entry': entry,
});

const CASES = [
    { name: 'a first launch with nothing set', cmi: core('', '', '', ''), ...FRESH },
    { name: 'a first launch, not attempted', cmi: core('not attempted', 'normal', 'credit', 'ab-initio'), ...FRESH },
    { name: 'a first launch that reports no entry', cmi: core('not attempted', 'normal', 'credit', ''), ...FRESH },
    { name: 'an unchecked attempt resumed', cmi: core('incomplete', 'normal', 'credit', 'resume'), ...RESUMED },
    { name: 'a browsed attempt taken for credit', cmi: core('browsed', 'normal', 'credit', 'resume'), ...RESUMED },
    { name: 'a completed attempt entered again', cmi: core('completed', 'normal', 'credit', 'resume'), ...UNGRADED(SAYS.graded) },
    { name: 'a completed attempt that reports a new entry', cmi: core('completed', 'normal', 'credit', 'ab-initio'), ...UNGRADED(SAYS.graded) },
    { name: 'a passed attempt', cmi: core('passed', '', '', 'resume'), ...UNGRADED(SAYS.graded) },
    { name: 'a failed attempt', cmi: core('failed', 'normal', 'credit', ''), ...UNGRADED(SAYS.graded) },
    { name: 'a completed attempt in review', cmi: core('completed', 'review', 'credit', ''), ...UNGRADED(SAYS.graded) },
    { name: 'a review of an unchecked attempt', cmi: core('not attempted', 'review', 'credit', 'ab-initio'), ...UNGRADED_FRESH(SAYS.review) },
    { name: 'a browse of a resumed attempt', cmi: core('incomplete', 'browse', 'credit', 'resume'), ...UNGRADED(SAYS.review) },
    { name: 'a browse of a fresh attempt, as Moodle\'s Preview', cmi: core('not attempted', 'browse', 'no-credit', 'ab-initio'),
      ...UNGRADED(SAYS.review), check: () => BROWSED },
    { name: 'a browse of an attempt with no status at all', cmi: core('', 'browse', '', ''), ...UNGRADED(SAYS.review), check: () => BROWSED },
    { name: 'a first launch without credit', cmi: core('not attempted', 'normal', 'no-credit', 'ab-initio'), ...UNGRADED_FRESH(SAYS.noCredit) },
    { name: 'a resumed attempt without credit', cmi: core('incomplete', '', 'no-credit', 'resume'), ...UNGRADED(SAYS.noCredit) },
    { name: 'a completed attempt without credit', cmi: core('completed', '', 'no-credit', ''), ...UNGRADED(SAYS.graded) },
    { name: 'an LMS whose initialize answers true as a boolean', init: true, cmi: core('', '', '', ''), ...FRESH },
    { name: 'an LMS that refuses initialize', init: 'false', cmi: core('', 'normal', 'credit', 'ab-initio'), ...REFUSED },
    { name: 'an LMS whose initialize answers an error code', init: '101', cmi: core('', '', '', ''), ...REFUSED },
    { name: 'an LMS whose initialize throws', init: 'throws', cmi: core('', '', '', ''), ...REFUSED },
    { name: 'an LMS whose reads all throw: a fresh attempt', throws: ['LMSGetValue'], ...FRESH },
    { name: 'an LMS whose commit throws', cmi: core('', '', '', ''), throws: ['LMSCommit'], ...FRESH, note: SAYS.notSent },
    { name: 'an LMS whose commit answers "false"', cmi: core('incomplete', '', '', 'resume'), answers: { LMSCommit: 'false' }, ...RESUMED, note: SAYS.notSent },
    { name: 'an LMS that throws at the score', cmi: core('incomplete', '', '', 'resume'), throws: ['LMSSetValue cmi.core.score.raw'], ...RESUMED, note: SAYS.notSent },
    { name: 'an LMS that refuses every value', cmi: core('incomplete', '', '', 'resume'), answers: { LMSSetValue: 'false' }, ...RESUMED, note: SAYS.notSent },
];

function launch(page, c, where = 'parent') {
    const { init = 'true', cmi = {}, throws = [], answers = {} } = c;
    const lms = fakeLms({
        cmi,
        throws: init === 'throws' ? [...throws, 'LMSInitialize'] : throws,
        answers: init === 'throws' ? answers : { LMSInitialize: init, ...answers },
    });
    const shown = loadPage(page, { api: lms.api, apiAt: where });
    return { lms, shown };
}

// The calls made since the mark, the mark moved on.
function callsSince(lms, mark) {
    const calls = lms.calls.slice(mark.at);
    mark.at = lms.calls.length;
    return calls;
}

describe('the LMS script over the attempt and the LMS', () => {
    const three = readPage('three');
    for (const c of CASES) {
        it(`${c.name}: ${c.note}`, () => {
            const { lms, shown } = launch(three, c);
            const mark = { at: 0 };
            assert.deepEqual(callsSince(lms, mark), c.launch, 'at launch');

            shown.clock.now += CHECK_AFTER_MS;
            shown.check('RW-');
            assert.deepEqual(callsSince(lms, mark), c.check(three, 'RW-'), 'at the first check');
            assert.equal(shown.log().length, 2, 'lines after the first check');
            assert.equal(shown.log()[1], c.note, 'the first check\'s note');
            assert.equal(shown.attributes['data-log'], shown.log().map(line => `${line}\n`).join(''),
                         'the printed record beside the results area');
            assert.equal(shown.element('resultBlock').hidden, true, 'the block for sending the teacher shown in a course');

            shown.check('RRR');
            assert.deepEqual(callsSince(lms, mark), [], 'at the second check');
            assert.equal(shown.log().length, 3, 'lines after the second check');
            assert.match(shown.log()[2], /^Правильных: 3 ошибок: 0, время: /);
            assert.equal(shown.element('resultBlock').hidden, true, 'the block shown at the second check');

            shown.fire('pagehide');
            assert.deepEqual(callsSince(lms, mark), [], 'when the page goes');
            for (const [name, ...args] of lms.calls)
                assert.ok(args.every(arg => typeof arg === 'string'), `${name} with ${JSON.stringify(args)}`);
        });
    }

    it('the answers go to the report in words, the right ones as the writer put them', () => {
        const { lms, shown } = launch(three, CASES[0]);
        shown.check('RW-');
        const pattern = lms.calls.find(([name, element]) => name === 'LMSSetValue' && element === 'cmi.interactions.0.correct_responses.0.pattern');
        assert.equal(pattern[2], 'Правильный ответ 1');
        const response = lms.calls.find(([name, element]) => name === 'LMSSetValue' && element === 'cmi.interactions.1.student_response');
        assert.match(response[2], /^Неверный ответ 2-[12]$/);
    });

    it('a page without questions sends a score of 0, not NaN', () => {
        const empty = withQuestions(three, []);
        const { lms, shown } = launch(empty, CASES[0]);
        shown.clock.now += CHECK_AFTER_MS;
        shown.check('');
        assert.deepEqual(lms.calls.slice(FRESH.launch.length), [...grade(empty, ''), ...FINISH_TIMED]);
        assert.equal(shown.log()[1], SAYS.sent);
    });

    for (const where of ['window', 'parent', 'opener', 'parent 7', 'opener\'s parent 7']) {
        it(`finds the API in the ${where}`, () => {
            const { lms } = launch(three, CASES[0], where);
            assert.deepEqual(lms.calls, FRESH.launch);
        });
    }

    // Seven parents up is as far as the page looks: the API of an eighth
    // leaves the page alone, with its block for the teacher.
    for (const where of ['parent 8', 'opener\'s parent 8']) {
        it(`looks no further than seven parents: not in the ${where}`, () => {
            const { lms, shown } = launch(three, CASES[0], where);
            shown.check('RW-');
            assert.deepEqual(lms.calls, []);
            assert.equal(shown.log().length, 1, 'lines after the check');
            assert.equal(shown.element('resultBlock').hidden, false, 'the block for sending the teacher');
        });
    }
});

describe('the LMS script when the page goes', () => {
    const three = readPage('three');
    const LEFT = [
        { name: 'a fresh attempt left unchecked: finished with its time', cmi: core('', '', '', ''),
          launch: FRESH.launch, gone: FINISH_TIMED },
        { name: 'a resumed attempt left unchecked', cmi: core('incomplete', 'normal', 'credit', 'resume'),
          launch: RESUMED.launch, gone: FINISH_TIMED },
        { name: 'a completed attempt left: finished, nothing set', cmi: core('completed', 'normal', 'credit', 'resume'),
          launch: UNGRADED().launch, gone: [FINISH] },
        { name: 'a review left: finished, nothing set', cmi: core('incomplete', 'review', 'credit', 'resume'),
          launch: UNGRADED().launch, gone: [FINISH] },
        { name: 'a fresh attempt browsed and left: marked browsed, finished', cmi: core('not attempted', 'browse', 'no-credit', 'ab-initio'),
          launch: UNGRADED().launch, gone: BROWSED },
        { name: 'a fresh attempt launched without credit and left: not finished', cmi: core('not attempted', 'normal', 'no-credit', 'ab-initio'),
          launch: UNGRADED().launch, gone: [] },
        { name: 'a browse whose browsed is refused: not finished', cmi: core('not attempted', 'browse', 'no-credit', 'ab-initio'),
          answers: { LMSSetValue: 'false' }, launch: UNGRADED().launch, gone: [set('cmi.core.lesson_status', 'browsed')] },
        { name: 'a refused initialize: nothing to finish', init: 'false', cmi: core('', '', '', ''),
          launch: REFUSED.launch, gone: [] },
    ];
    for (const c of LEFT) {
        it(c.name, () => {
            const { lms, shown } = launch(three, c);
            const mark = { at: 0 };
            assert.deepEqual(callsSince(lms, mark), c.launch, 'at launch');
            shown.clock.now += CHECK_AFTER_MS;
            shown.fire('pagehide');
            assert.deepEqual(callsSince(lms, mark), c.gone, 'when the page goes');
            shown.fire('pagehide');
            assert.deepEqual(callsSince(lms, mark), [], 'when the page goes again');
        });
    }

    it('a check on a page brought back after it went sends nothing and says so', () => {
        const { lms, shown } = launch(three, CASES[0]);
        shown.fire('pagehide');
        const mark = { at: lms.calls.length };
        shown.check('RRR');
        assert.deepEqual(callsSince(lms, mark), [], 'at the check');
        assert.equal(shown.log()[1], SAYS.noLink);
    });
});

// An attempt over sessions in an LMS that stores it: what each session leaves
// stored, under SCORM's finish rule and under Moodle's, which takes an
// untouched status as completed even in browse mode. A session that does not
// grade never turns the attempt into a completed one, and the next normal
// Enter grades its first check, as the first Enter of the attempt would.
describe('the attempt a session leaves stored', () => {
    const three = readPage('three');
    const FRESH_ATTEMPT = { lesson_status: 'not attempted', entry: 'ab-initio', 'score.raw': '' };
    const GRADED_ATTEMPT = { lesson_status: 'completed', entry: 'resume', 'score.raw': '67' };
    const ROWS = [
        { name: 'a Preview checked and left', attempt: FRESH_ATTEMPT, mode: 'browse', credit: 'no-credit', plan: 'RW-',
          after: { lesson_status: 'browsed', 'score.raw': '' } },
        { name: 'a Preview left without a check', attempt: FRESH_ATTEMPT, mode: 'browse', credit: 'no-credit',
          after: { lesson_status: 'browsed', 'score.raw': '' } },
        { name: 'a Preview of an attempt left unchecked before', attempt: { ...FRESH_ATTEMPT, lesson_status: 'incomplete' },
          mode: 'browse', credit: 'no-credit', plan: 'RRR', after: { lesson_status: 'incomplete', 'score.raw': '' } },
        { name: 'a review of a fresh attempt', attempt: FRESH_ATTEMPT, mode: 'review', credit: 'credit', plan: 'RRR',
          after: { lesson_status: 'not attempted', 'score.raw': '' } },
        { name: 'a review of a graded attempt', attempt: GRADED_ATTEMPT, mode: 'review', credit: 'credit', plan: 'RRR',
          after: { lesson_status: 'completed', 'score.raw': '67' } },
        { name: 'a fresh attempt without credit', attempt: FRESH_ATTEMPT, mode: 'normal', credit: 'no-credit', plan: 'RRR',
          after: { lesson_status: 'not attempted', 'score.raw': '' } },
        { name: 'a graded attempt entered again', attempt: GRADED_ATTEMPT, mode: 'normal', credit: 'credit', plan: 'RRR',
          after: { lesson_status: 'completed', 'score.raw': '67' } },
        // What a grading session leaves, for comparison.
        { name: 'a fresh attempt checked', attempt: FRESH_ATTEMPT, mode: 'normal', credit: 'credit', plan: 'RW-',
          after: { lesson_status: 'completed', 'score.raw': '33' } },
        { name: 'a fresh attempt left without a check', attempt: FRESH_ATTEMPT, mode: 'normal', credit: 'credit',
          after: { lesson_status: 'incomplete', 'score.raw': '' } },
    ];

    // One launch of the stored attempt: a check where a plan is given, then the page goes.
    function session(stored, finishRule, { mode, credit, plan }) {
        Object.assign(stored, { lesson_mode: mode, credit });
        const lms = attemptLms({ stored, finishRule });
        const shown = loadPage(three, { api: lms.api });
        if (plan)
            shown.check(plan);
        shown.fire('pagehide');
        return { lms, shown };
    }

    const storedOf = stored => ({ lesson_status: stored.lesson_status, 'score.raw': stored['score.raw'] });

    for (const finishRule of ['moodle', 'scorm']) {
        for (const row of ROWS) {
            it(`${finishRule}: ${row.name} leaves ${row.after.lesson_status}${row.after['score.raw'] ? ` ${row.after['score.raw']}` : ''}`, () => {
                const stored = { ...row.attempt };
                const { lms } = session(stored, finishRule, row);
                assert.deepEqual(storedOf(stored), row.after, 'stored after the session');
                assert.deepEqual(lms.refused, [], 'calls the LMS refused');

                const graded = row.after.lesson_status === 'completed';
                const next = session(stored, finishRule, { mode: 'normal', credit: 'credit', plan: 'RRV' });
                assert.equal(next.shown.log()[1], graded ? SAYS.graded : SAYS.sent, 'the next Enter\'s note');
                assert.deepEqual(storedOf(stored), graded ? row.after : { lesson_status: 'completed', 'score.raw': '67' },
                                 'stored after the next Enter');
                assert.deepEqual(next.lms.refused, [], 'calls the LMS refused at the next Enter');
            });
        }
    }
});

describe('the session time', () => {
    const three = readPage('three');
    const TIMES = [
        { ms: 0, time: '0000:00:00.00' },
        { ms: 4, time: '0000:00:00.00' },
        { ms: 5, time: '0000:00:00.01' },
        { ms: 59995, time: '0000:01:00.00' },
        { ms: 610100, time: '0000:10:10.10' },
        { ms: 36610100, time: '0010:10:10.10' },
        { ms: 3723456, time: '0001:02:03.46' },
        { ms: 10000 * 3600000, time: '9999:59:59.99' },
    ];
    for (const t of TIMES) {
        it(`${t.ms} ms: ${t.time}`, () => {
            const { lms, shown } = launch(three, CASES[0]);
            shown.clock.now += t.ms;
            shown.fire('pagehide');
            assert.deepEqual(lms.calls.at(-2), set('cmi.core.session_time', t.time));
        });
    }
});

// The plan's mark for the radio at a place: R the key, W and V the wrong
// ones in the order of their places.
function markOf(key, place) {
    if (place === key)
        return 'R';
    return [1, 2, 3].filter(r => r !== key)[0] === place ? 'W' : 'V';
}

// The report's texts of a launch that marked every question as the plan
// says, by question.
function reported(page, plan) {
    const { lms, shown } = launch(page, CASES[0]);
    shown.check(plan);
    const sent = element => lms.calls.find(([name, e]) => name === 'LMSSetValue' && e === element)?.[2];
    return [...plan].map((_, q) => ({
        response: sent(`cmi.interactions.${q}.student_response`),
        pattern: sent(`cmi.interactions.${q}.correct_responses.0.pattern`),
    }));
}

describe('an answer as the report shows it', () => {
    const three = readPage('three');
    const long = 'Ж'.repeat(300);
    // markup: the right answer of the first question, as the blank has it.
    const TEXTS = [
        { name: 'markup\'s white space on one line', markup: '  H2O\n\t и&nbsp; вода  ', text: 'H2O и вода' },
        { name: 'a subscript digit', markup: 'H<sub>2</sub>O', text: 'H₂O' },
        { name: 'a superscript digit', markup: 'H<sup>2</sup>O', text: 'H²O' },
        { name: 'a power in italics', markup: '<i>a</i><sup>2</sup>', text: 'a²' },
        { name: 'a power of two digits', markup: '2<sup>10</sup>', text: '2¹⁰' },
        { name: 'every digit raised', markup: 'x<sup>0123456789</sup>', text: 'x⁰¹²³⁴⁵⁶⁷⁸⁹' },
        { name: 'every digit lowered', markup: 'x<sub>0123456789</sub>', text: 'x₀₁₂₃₄₅₆₇₈₉' },
        { name: 'signs and parentheses raised', markup: 'e<sup>-(2+1)</sup> = x<sup>&minus;3</sup>, y<sup>=</sup>', text: 'e⁻⁽²⁺¹⁾ = x⁻³, y⁼' },
        { name: 'signs and parentheses lowered', markup: 'C<sub>(n-1)</sub>, X<sub>+=</sub>', text: 'C_((n-1)), X₊₌' },
        { name: 'a raised letter', markup: 'x<sup>n</sup>', text: 'x^(n)' },
        { name: 'a raised sum with a letter', markup: 'x<sup>n+1</sup>', text: 'x^(n+1)' },
        { name: 'a lowered letter', markup: 'a<sub>i</sub>', text: 'a_(i)' },
        { name: 'a formula of the Pythagorean theorem', markup: '<i>a</i><sup>2</sup> + <i>b</i><sup>2</sup> = <i>c</i><sup>2</sup>', text: 'a² + b² = c²' },
        { name: 'a power inside a subscript', markup: 'x<sub>a<sup>2</sup></sub>', text: 'x_(a²)' },
        { name: 'a digit power inside a subscript', markup: 'x<sub>1<sup>2</sup></sub>', text: 'x_(1²)' },
        { name: 'a power of a power', markup: 'x<sup><sup>2</sup></sup>', text: 'x^(²)' },
        { name: 'a power in bold inside', markup: 'x<sup><b>2</b></sup>', text: 'x²' },
        { name: 'spaces round a power', markup: 'x<sup> 2 </sup>', text: 'x²' },
        { name: 'a space inside a power', markup: 'x<sup>2 3</sup>', text: 'x^(2 3)' },
        { name: 'an empty power', markup: 'x<sup></sup>', text: 'x' },
        { name: 'tags in capitals', markup: 'H<SUB>2</SUB>O', text: 'H₂O' },
        { name: 'references', markup: '&lt;a&gt; &amp; &#1046;&#x416; &quot;b&quot;', text: '<a> & ЖЖ "b"' },
        { name: 'an emoji with a power', markup: '😀<sup>2</sup>', text: '😀²' },
        { name: 'an emoji raised', markup: 'x<sup>😀</sup>', text: 'x^(😀)' },
        { name: 'a line break', markup: 'один<br>два', text: 'один два' },
        { name: 'styles and scripts give no text', markup: '<style>i { color: red }</style><i>x</i><script>y</script>', text: 'x' },
        { name: 'a comment gives no text', markup: 'a<!-- b -->c', text: 'ac' },
        { name: 'a picture only', markup: '<img src="x.png" alt="Карта">', text: '' },
        { name: 'exactly 255 characters, kept', markup: 'ы'.repeat(255), text: 'ы'.repeat(255) },
        { name: 'longer, cut to 255', markup: long, text: long.slice(0, 255) },
        { name: 'cut before a character of two units', markup: `${'ы'.repeat(254)}😀ы`, text: 'ы'.repeat(254) },
        { name: 'a character of two units that fits', markup: `${'ы'.repeat(253)}😀`, text: `${'ы'.repeat(253)}😀` },
        { name: 'a power that ends at the cut', markup: `${'ы'.repeat(253)}x<sup>2</sup>ы`, text: `${'ы'.repeat(253)}x²` },
        { name: 'an empty answer', markup: ' ', text: '' },
    ];
    for (const t of TEXTS) {
        it(t.name, () => {
            const page = withMarkups(three, { [`R0${three.key[0]}`]: t.markup });
            const [first] = reported(page, 'R--');
            assert.deepEqual(first, { response: t.text, pattern: t.text });
        });
    }

    // answers: the first question's three answers by the radio's place.
    const ALIKE = [
        { name: 'answers apart by markup alone stay apart', answers: ['H<sub>2</sub>O', 'H<sup>2</sup>O', 'HO<sub>2</sub>'],
          texts: ['H₂O', 'H²O', 'HO₂'] },
        { name: 'answers alike but for styles', answers: ['<b>x</b>', '<i>x</i>', 'x'], texts: ['(1) x', '(2) x', '(3) x'] },
        { name: 'two alike and one apart', answers: ['<u>a</u>', 'b', 'a'], texts: ['(1) a', '(2) b', '(3) a'] },
        { name: 'a typed power and a raised letter', answers: ['x^(n)', 'x<sup>n</sup>', 'x'], texts: ['(1) x^(n)', '(2) x^(n)', '(3) x'] },
        { name: 'two pictures without text', answers: ['<img src="a.png">', '<img src="b.png">', 'текст'], texts: ['(1)', '(2)', '(3) текст'] },
        { name: 'answers alike in their first 255 characters', answers: [`${'ж'.repeat(300)}a`, `${'ж'.repeat(300)}b`, 'c'],
          texts: [`(1) ${'ж'.repeat(251)}`, `(2) ${'ж'.repeat(251)}`, '(3) c'] },
    ];
    for (const t of ALIKE) {
        it(t.name, () => {
            const page = withMarkups(three, Object.fromEntries(t.answers.map((markup, at) => [`R0${at + 1}`, markup])));
            const byPlace = [1, 2, 3].map(place => reported(page, `${markOf(three.key[0], place)}--`)[0].response);
            assert.deepEqual(byPlace, t.texts);
        });
    }
});

// Every example's answers as the report shows them: three different texts
// a question, and for «Степени и формулы» the texts its golden file lists
// for each answer's markup.
describe('the examples\' answers in the report', () => {
    const here = path.dirname(fileURLToPath(import.meta.url));
    const powers = JSON.parse(readFileSync(path.join(here, '..', 'data', 'golden', 'powers-and-formulas.interactions.json'), 'utf8'));
    for (const name of ['example1', 'example2', 'example3']) {
        it(`${name}.htm`, () => {
            const page = readPage(name);
            const plan = mark => mark.repeat(page.questionCount);
            const sent = { R: reported(page, plan('R')), W: reported(page, plan('W')), V: reported(page, plan('V')) };
            for (let q = 0; q < page.questionCount; q++) {
                const texts = ['R', 'W', 'V'].map(mark => sent[mark][q].response);
                assert.equal(new Set(texts).size, 3, `question ${q + 1}: ${JSON.stringify(texts)}`);
                assert.ok(['R', 'W', 'V'].every(mark => sent[mark][q].pattern === texts[0]), `question ${q + 1}: the right answer`);
            }
            if (page.title !== 'Степени и формулы')
                return;
            assert.equal(page.questionCount, powers.length);
            for (let q = 0; q < page.questionCount; q++) {
                for (const r of [1, 2, 3]) {
                    const mark = markOf(page.key[q], r);
                    const markup = decodeReferences(page.markups[`R${q}${r}`]);
                    const answer = powers[q].find(([written]) => written === markup);
                    assert.ok(answer, `question ${q + 1}: ${markup} is not among the golden answers`);
                    assert.equal(sent[mark][q].response, answer[1], `question ${q + 1}: ${markup}`);
                }
            }
        });
    }
});
