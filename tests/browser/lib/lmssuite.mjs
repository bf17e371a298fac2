// The page in a course of an LMS: scorm-again's SCORM 1.2 runtime in a host
// page (see lmshost.mjs), the page in its frame or in a window it opened.
// The first check of a gradable attempt reaches the runtime, later ones stay
// on the page; an attempt already graded, a review or one without credit
// takes no grade, and the first check says so; where no LMS can be reached
// the page does what it does alone, and says so where the LMS refused it.
//
// Sessions add to the shape in pagesuite.mjs:
//   useFrame(id): clicks, scripts and dialogs go to the frame of that id,
//   useWindow(buttonId): ... to the window that a click on the button opens,
//   useTop(): back to the top page, any window opened closed,
//   evaluateTop(fn, ...args): runs in the top page wherever the others go.

import { after, it } from 'node:test';
import assert from 'node:assert/strict';

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { PAGE_NAMES } from './env.mjs';
import { scormAgainVersion, startLmsServer } from './lmshost.mjs';

const CASE_TIMEOUT = { timeout: 60000 };
const SENT = 'Результат отправлен в курс: эта проверка — итог этой попытки.';
const NOT_SENT = 'Результат не удалось отправить в курс; сообщите преподавателю.';
const NO_LINK = 'Результат не удалось отправить в курс: нет связи с курсом. Закройте тест и откройте его в курсе снова.';
const GRADED = 'Результат уже засчитан в курсе; эта проверка его не меняет.';
const REVIEW = 'Это просмотр теста: результат в курс не отправляется.';
const NO_CREDIT = 'Эта попытка не оценивается: результат в курс не отправляется.';
const SESSION_TIME = /^(\d{4}):(\d\d):(\d\d)\.(\d\d)$/;
const WAIT_MS = 5000;
// The report's text of each answer of «Степени и формулы», by its markup.
const GOLDEN_INTERACTIONS = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'data', 'golden',
                                      'powers-and-formulas.interactions.json');

// host: how the host page shows the page (see lmshost.mjs); lms: what the
// page does with the runtime ('graded': the first check goes to it,
// 'ungraded': the page reads and finishes only, 'absent': no call but a
// refused initialize); note: the line the first check adds. An ungraded
// attempt's finish (the calls at the first check, a plain finish unless
// told) and status (that of the earlier session unless told) are what the
// page leaves.
// Marks as in pagesuite.mjs: R right, W and V wrong, '-' left blank.
const CASES = [
    { name: 'in a frame of an LMS', page: 'three', first: 'RR-', second: 'RRR',
      host: { where: 'frame', apiAt: 'host' }, lms: 'graded', note: SENT },
    { name: 'launched by an LMS into a window of its own', page: 'ten', first: 'RWRR-VRW-R', second: 'RRWR-VRRVR',
      host: { where: 'window', apiAt: 'host' }, lms: 'graded', note: SENT },
    { name: 'in a frame of an LMS whose server refuses the commit', page: 'one', first: 'W', second: 'R',
      host: { where: 'frame', apiAt: 'host', failCommits: true }, lms: 'graded', note: NOT_SENT },
    { name: 'in a frame of an LMS whose LMSInitialize answers "false"', page: 'three', first: 'RW-', second: 'RRV',
      host: { where: 'frame', apiAt: 'host', initializedByHost: true }, lms: 'absent', note: NO_LINK },
    { name: 'in a frame of a page of another origin that holds an LMS', page: 'three', first: 'RW-', second: 'RRV',
      host: { where: 'frame', apiAt: 'host', pageHost: 'localhost' }, lms: 'absent' },
    { name: 'in a frame of a page with no LMS', page: 'three', first: 'RW-', second: 'RRV',
      host: { where: 'frame', apiAt: 'none' }, lms: 'absent' },
    { name: 'entered again in a frame of an LMS after a graded check', page: 'three', first: 'RRR', second: 'RRR',
      host: { where: 'frame', apiAt: 'host',
              cmi: { core: { lesson_status: 'completed', entry: 'resume', score: { raw: '67', min: '0', max: '100' } } } },
      lms: 'ungraded', note: GRADED },
    { name: 'reviewed in a frame of an LMS', page: 'one', first: 'R', second: 'W',
      host: { where: 'frame', apiAt: 'host', cmi: { core: { lesson_status: 'incomplete', lesson_mode: 'review' } } },
      lms: 'ungraded', note: REVIEW },
    // A fresh attempt without credit: the finish would complete it, so the
    // page leaves without finishing.
    { name: 'launched without credit by an LMS into a window of its own', page: 'three', first: 'RW-', second: 'RRR',
      host: { where: 'window', apiAt: 'host', cmi: { core: { credit: 'no-credit' } } },
      lms: 'ungraded', note: NO_CREDIT, finish: [], status: 'not attempted' },
    // Moodle's Preview: a fresh attempt in browse mode is marked browsed
    // before the finish, so no player takes it as completed.
    { name: 'previewed (browse mode) in a frame of an LMS', page: 'three', first: 'RW-', second: 'RRR',
      host: { where: 'frame', apiAt: 'host', cmi: { core: { lesson_mode: 'browse', credit: 'no-credit' } } },
      lms: 'ungraded', note: REVIEW,
      finish: [['LMSSetValue', 'cmi.core.lesson_status', 'browsed'], ['LMSFinish', '']], status: 'browsed' },
];

async function waitUntil(what, condition) {
    const deadline = Date.now() + WAIT_MS;
    while (!(await condition())) {
        if (Date.now() > deadline)
            assert.fail(`${what} within ${WAIT_MS} ms`);
        await new Promise(resolve => setTimeout(resolve, 50));
    }
}

// Runs in the host page: the runtime's calls and log, and what it holds.
function readRuntime() {
    if (!window.lmsRuntime)
        return null;
    const core = window.lmsRuntime.cmi.core;
    return {
        calls: window.lmsCalls,
        log: window.lmsLog,
        status: core.lesson_status,
        score: { raw: core.score.raw, min: core.score.min, max: core.score.max },
    };
}

// What the runtime should hold of the first check, as its commit shows it:
// the score in whole percent, each question's marked and right answers in
// words.
function expectedRecord(plan, labelsOf) {
    const right = [...plan].filter(mark => mark === 'R').length;
    const interactions = [...plan].map((mark, q) => {
        const labels = labelsOf(q + 1);
        return {
            id: `Q${q + 1}`,
            type: 'fill-in',
            student_response: mark === '-' ? '' : labels[mark],
            pattern: labels.R,
            result: mark === 'R' ? 'correct' : 'wrong',
        };
    });
    return {
        status: 'completed',
        score: { raw: String(Math.round((100 * right) / plan.length)), min: '0', max: '100' },
        interactions,
    };
}

function committedRecord(commit) {
    const { core, interactions } = commit.cmi;
    return {
        status: core.lesson_status,
        score: { raw: core.score.raw, min: core.score.min, max: core.score.max },
        interactions: Object.values(interactions).map(i => ({
            id: i.id, type: i.type, student_response: i.student_response,
            pattern: i.correct_responses['0']?.pattern, result: i.result,
        })),
    };
}

// The runtime's warnings and errors (scorm-again's levels 3 and 4).
function complaints(runtime) {
    return runtime.log.filter(([level]) => Number(level) >= 3 || /warn|error/i.test(level));
}

// ctx: as for studentCases in studentsuite.mjs.
export function lmsCases(ctx) {
    const s = () => ctx.session();
    let server;

    async function open(run, host) {
        await s().load(run.url);
        if (host.where === 'window')
            await s().useWindow('launch');
        else
            await s().useFrame('sco');
    }

    // The first check's log: its score line, and the note where there is one.
    function assertFirstLog(run, plan, note, what) {
        assert.ok(run.state.log.endsWith('\n'), `${what}: log ${JSON.stringify(run.state.log)} does not end with a newline`);
        const lines = run.state.log.split('\n').slice(0, -1);
        ctx.assertLogLine(lines[0], plan, run.startedMs, run.endedMs, what);
        assert.deepEqual(lines.slice(1), note ? [note] : [], `${what}: lines after the score line`);
    }

    async function secondCheck(layout, c, firstRun) {
        await ctx.mark(layout, c.second, c.first);
        const secondRun = await ctx.acceptedCheck(c.second, 'second check');
        assert.ok(secondRun.state.log.startsWith(firstRun.state.log), 'second check: the earlier log was not kept');
        const added = secondRun.state.log.slice(firstRun.state.log.length);
        assert.ok(added.endsWith('\n') && added.split('\n').length === 2,
                  `second check: added ${JSON.stringify(added)} is not exactly one line`);
        ctx.assertLogLine(added.slice(0, -1), c.second, secondRun.startedMs, secondRun.endedMs, 'second check');
    }

    function assertLmsAtLoad(runtime) {
        assert.deepEqual(runtime.calls.filter(call => call.name === 'LMSInitialize'),
                         [{ name: 'LMSInitialize', args: [['string', '']], answer: 'true', error: '0' }], 'initialized once at load');
        assert.ok(!runtime.calls.some(call => call.name === 'LMSFinish'), 'finished at load');
        assert.equal(runtime.status, 'incomplete', 'status at load');
    }

    // The calls of the first check: every argument a string, the score and
    // status before the questions, then one commit, the session's time (no
    // longer than the test has run) and one finish.
    function assertSentCalls(sent, c, elapsedMs) {
        for (const call of sent)
            assert.ok(call.args.every(([type]) => type === 'string'), `${call.name} with ${JSON.stringify(call.args)}`);
        const values = sent.slice(0, -3);
        const elements = values.map(call => call.name === 'LMSSetValue' ? call.args[0][1] : call.name);
        assert.deepEqual(elements.slice(0, 4), ['cmi.core.score.min', 'cmi.core.score.max', 'cmi.core.score.raw', 'cmi.core.lesson_status'],
                         'the score goes before the status, and both before the questions');
        assert.ok(elements.slice(4).every(e => e.startsWith('cmi.interactions.')), `set after the status: ${elements.slice(4)}`);
        assert.ok(sent.filter(call => call.name === 'LMSSetValue').every(call => call.answer === 'true'),
                  `the runtime refused ${JSON.stringify(sent.filter(call => call.answer !== 'true'))}`);
        const ends = sent.slice(-3).map(call => [call.name, call.name === 'LMSSetValue' ? call.args[0][1] : '', call.answer]);
        assert.deepEqual(ends, [['LMSCommit', '', c.host.failCommits ? 'false' : 'true'],
                                ['LMSSetValue', 'cmi.core.session_time', 'true'], ['LMSFinish', '', 'true']],
                         'commit, time and finish');
        const time = SESSION_TIME.exec(sent.at(-2).args[1][1]);
        assert.ok(time, `session time ${sent.at(-2).args[1][1]}`);
        const [hours, minutes, seconds, hundredths] = time.slice(1).map(Number);
        const timeMs = ((hours * 60 + minutes) * 60 + seconds) * 1000 + hundredths * 10;
        assert.ok(timeMs <= elapsedMs + 10, `session time ${sent.at(-2).args[1][1]} for ${elapsedMs} ms`);
    }

    async function lmsGraded(c, run, openedMs) {
        const layout = await s().evaluate(ctx.readLayout);
        const atLoad = await s().evaluateTop(readRuntime);
        assertLmsAtLoad(atLoad);

        await ctx.mark(layout, c.first);
        const firstRun = await ctx.acceptedCheck(c.first, 'first check');
        assertFirstLog(firstRun, c.first, c.note, 'first check');
        // The load's commit, the check's and the finish's.
        await waitUntil('three commits reached the server', () => run.commits.length >= 3);
        const checked = await s().evaluateTop(readRuntime);
        assertSentCalls(checked.calls.slice(atLoad.calls.length), c, Date.now() - openedMs);
        const expected = expectedRecord(c.first, ctx.labelsOf);
        assert.deepEqual(committedRecord(run.commits[1]), expected, 'what the check committed');
        assert.deepEqual(committedRecord(run.commits[2]), expected, 'what the finish committed');
        assert.deepEqual({ status: checked.status, score: checked.score }, { status: expected.status, score: expected.score },
                         'what the runtime holds');
        if (!c.host.failCommits)
            assert.deepEqual(complaints(checked), [], 'the runtime complained');

        await secondCheck(layout, c, firstRun);
        const later = await s().evaluateTop(readRuntime);
        assert.deepEqual(later.calls, checked.calls, 'the second check called the LMS');
        assert.equal(run.commits.length, 3, 'the second check committed');
    }

    async function lmsAbsent(c) {
        const layout = await s().evaluate(ctx.readLayout);
        const atLoad = await s().evaluateTop(readRuntime);
        // Only the page can have called: the host's own initialize goes
        // round the recorder.
        if (atLoad) {
            const wanted = c.host.initializedByHost
                ? [{ name: 'LMSInitialize', args: [['string', '']], answer: 'false', error: '101' }] : [];
            assert.deepEqual(atLoad.calls, wanted, 'calls at load');
        }
        await ctx.mark(layout, c.first);
        const firstRun = await ctx.acceptedCheck(c.first, 'first check');
        assertFirstLog(firstRun, c.first, c.note, 'first check');
        await secondCheck(layout, c, firstRun);
        const later = await s().evaluateTop(readRuntime);
        if (later) {
            assert.deepEqual(later.calls, atLoad.calls, 'the checks called the LMS');
            assert.deepEqual({ status: later.status, score: later.score }, { status: atLoad.status, score: atLoad.score },
                             'what the runtime holds');
        }
    }

    // An attempt that takes no grade: the page reads what it needs, sets and
    // commits nothing, and finishes at the first check; the runtime keeps
    // the earlier session's score and status.
    async function lmsUngraded(c, run) {
        const layout = await s().evaluate(ctx.readLayout);
        const atLoad = await s().evaluateTop(readRuntime);
        const read = element => ['LMSGetValue', element];
        const callsOf = calls => calls.map(call => [call.name, ...call.args.map(([, value]) => value)]);
        assert.deepEqual(callsOf(atLoad.calls), [['LMSInitialize', ''], read('cmi.core.lesson_status'),
                                                 read('cmi.core.lesson_mode'), read('cmi.core.credit')], 'calls at load');
        assert.equal(atLoad.calls[0].answer, 'true', 'initialize');

        await ctx.mark(layout, c.first);
        const firstRun = await ctx.acceptedCheck(c.first, 'first check');
        assertFirstLog(firstRun, c.first, c.note, 'first check');
        const checked = await s().evaluateTop(readRuntime);
        const finish = c.finish ?? [['LMSFinish', '']];
        assert.deepEqual(callsOf(checked.calls.slice(atLoad.calls.length)), finish, 'calls at the first check');
        assert.ok(checked.calls.every(call => call.answer === 'true' || call.name === 'LMSGetValue'),
                  `the runtime refused ${JSON.stringify(checked.calls.filter(call => call.answer !== 'true'))}`);

        await secondCheck(layout, c, firstRun);
        const finished = finish.length > 0;
        if (finished)
            await waitUntil('the finish\'s commit reached the server', () => run.commits.length >= 1);
        const later = await s().evaluateTop(readRuntime);
        assert.deepEqual(later.calls, checked.calls, 'the second check called the LMS');
        assert.deepEqual(later.score, atLoad.score, 'the score the runtime holds');
        const status = c.status ?? c.host.cmi.core.lesson_status;
        assert.equal(later.status, status, 'the status the runtime holds');
        assert.equal(run.commits.length, finished ? 1 : 0, 'commits beside the finish\'s');
        if (finished) {
            assert.deepEqual(Object.values(run.commits[0].cmi.interactions), [], 'interactions committed');
            assert.equal(run.commits[0].cmi.core.lesson_status, status, 'the status the finish committed');
        }
        assert.deepEqual(complaints(later), [], 'the runtime complained');
    }

    // Inside a course the grade goes there: the page offers no second road.
    async function assertResultBlock(shown, what) {
        const hidden = await s().evaluate(() => document.getElementById('resultBlock').hidden);
        assert.equal(hidden, !shown, `${what}: the block «Отправить результат учителю» ${shown ? 'hidden' : 'shown'}`);
    }

    const SAYS = {
        graded: 'the first check goes to it, the second stays on the page',
        ungraded: 'checks on the page, sends nothing and says why',
        absent: 'checks as it does alone',
    };
    for (const c of CASES) {
        const says = c.lms === 'absent' && c.note ? `${SAYS.absent}, and says the result was not sent` : SAYS[c.lms];
        it(`${c.page}.htm ${c.name}: ${says}`, CASE_TIMEOUT, async () => {
            assert.equal(c.first.length, PAGE_NAMES[c.page]);
            server ??= await startLmsServer(ctx.pagesDir);
            const run = server.host(c.page, c.host);
            const openedMs = Date.now();
            await open(run, c.host);
            try {
                if (c.lms === 'graded')
                    await lmsGraded(c, run, openedMs);
                else if (c.lms === 'ungraded')
                    await lmsUngraded(c, run);
                else
                    await lmsAbsent(c);
                if (c.lms === 'absent')
                    assert.equal(run.commits.length, 0, 'commits reached the server');
                // Alone, as where the LMS's window cannot be reached, the block is there.
                await assertResultBlock(c.lms === 'absent' && !c.host.initializedByHost, 'after the checks');
                assert.deepEqual(await s().errors(), [], 'script errors');
            } finally {
                await s().useTop();
            }
        });
    }

    // An LMS that follows SCORM 1.2 takes a status the page never set as
    // completed when the page goes; the page's own incomplete keeps the
    // attempt open.
    it('three.htm left unchecked in a frame of an LMS: finished once, the attempt incomplete and unscored', CASE_TIMEOUT, async () => {
        server ??= await startLmsServer(ctx.pagesDir);
        const run = server.host('three', { where: 'frame', apiAt: 'host' });
        await open(run, { where: 'frame' });
        try {
            const layout = await s().evaluate(ctx.readLayout);
            await ctx.mark(layout, 'RW-');
            assert.deepEqual(await s().errors(), [], 'script errors');
        } finally {
            await s().useTop();
        }
        await s().evaluate(() => {
            document.getElementById('sco').src = 'about:blank';
        });
        const finished = () => s().evaluate(readRuntime);
        await waitUntil('the page finished', async () => (await finished()).calls.some(call => call.name === 'LMSFinish'));
        const runtime = await finished();
        assert.deepEqual(runtime.calls.filter(call => call.name === 'LMSFinish'),
                         [{ name: 'LMSFinish', args: [['string', '']], answer: 'true', error: '0' }], 'finish');
        assert.ok(!runtime.calls.some(call => call.name === 'LMSSetValue' && call.args[0][1].startsWith('cmi.core.score')),
                  'a score was sent');
        assert.equal(runtime.status, 'incomplete', 'status the runtime holds');
        await waitUntil('the finish\'s commit reached the server', () => run.commits.length >= 2);
        assert.equal(run.commits.at(-1).cmi.core.lesson_status, 'incomplete', 'status the finish committed');
        assert.equal(run.commits.at(-1).cmi.core.score.raw, '', 'score the finish committed');
        assert.deepEqual(complaints(runtime), [], 'the runtime complained');
    });

    // The report tells apart what only markup tells apart on the page: the
    // engine's own parser builds the labels the texts are read from.
    it('example2.htm (Степени и формулы) in a frame of an LMS: the report\'s answers as its golden file lists them', CASE_TIMEOUT, async () => {
        const golden = JSON.parse(readFileSync(GOLDEN_INTERACTIONS, 'utf8'));
        server ??= await startLmsServer(ctx.pagesDir);
        const run = server.host('example2', { where: 'frame', apiAt: 'host' });
        await open(run, { where: 'frame' });
        try {
            const markups = await s().evaluate(count => {
                const markup = id => document.getElementById(id).parentNode.innerHTML.replace(/^<input[^>]*>/i, '');
                return Array.from({ length: count }, (_, q) => [1, 2, 3].map(r => markup(`R${q}${r}`)));
            }, golden.length);
            for (let q = 0; q < golden.length; q++)
                await s().click(`R${q}1`);
            await s().press('anyCheck', 'accept', 2);
            await waitUntil('three commits reached the server', () => run.commits.length >= 3);
            const reported = committedRecord(run.commits[1]).interactions;
            const textOf = (q, markup) => golden[q].find(([written]) => written === markup)?.[1];
            assert.deepEqual(reported.map(i => i.student_response), markups.map((m, q) => textOf(q, m[0])),
                             'the answers chosen, the first of each question');
            assert.deepEqual(reported.map(i => i.pattern), golden.map(answers => answers[0][1]), 'the right answers');
            assert.deepEqual(await s().errors(), [], 'script errors');
        } finally {
            await s().useTop();
        }
    });

    after(async () => {
        console.log(`# ${ctx.engine}: LMS cases ran against scorm-again ${scormAgainVersion()}`);
        await server?.close();
    });
}
