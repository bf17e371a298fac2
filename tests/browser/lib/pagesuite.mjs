// What every engine must do with the generated pages. Each engine file opens
// its browser and hands over a session (see the shape below); the cases here
// are shared so that all three engines are held to the same behaviour.
//
// session = {
//   dialogTypes:  true when the driver tells confirm from alert,
//   loadErrors:   true when script errors raised while the page loads are seen,
//   load(url), evaluate(fn, ...args), click(id),
//   press(id, confirmAnswer, dialogCount) -> [{ type, message }],
//   errors() -> [string],
// }

import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { PAGE_NAMES, TIME_ZONE, freshDir, removeDir } from './env.mjs';
import { keylessCases } from './keylesssuite.mjs';
import { lmsCases } from './lmssuite.mjs';
import { pictureCases } from './picturesuite.mjs';
import { policyCases } from './policysuite.mjs';
import { printCases, printKeylessCases } from './printsuite.mjs';
import { resultsPageCases } from './resultspagesuite.mjs';
import { resultCases } from './resultsuite.mjs';
import { roundTripCases } from './roundtripsuite.mjs';
import { studentCases } from './studentsuite.mjs';
import { variantsCases } from './variantssuite.mjs';

const CONFIRM_TEXT = 'Проверить выполненный тест?';
const NOT_CHECKED = ' Не проверено';
const RIGHT = ' Правильно ';
const WRONG = ' Ответ неверен ';
// A hung dialog or driver fails its own case rather than the whole run.
const CASE_TIMEOUT = { timeout: 30000 };
const LOG_LINE = /^Правильных: (\d+) ошибок: (\d+), время: (\d\d):(\d\d):(\d\d)\.$/;

// One letter per question: R the right answer, W and V the two wrong ones,
// '-' left blank. The second round changes some marks and checks again; a
// marked question cannot go back to blank, so '-' there only follows '-'.
const CASES = [
    { page: 'one', first: 'R', second: 'W' },
    { page: 'one', first: 'W', second: 'R' },
    { page: 'one', first: 'V', second: 'V' },
    { page: 'one', first: '-', second: '-' },
    { page: 'one', first: '-', second: 'R' },
    { page: 'three', first: 'RW-', second: 'RRV' },
    { page: 'three', first: 'VRR', second: 'RRR' },
    { page: 'ten', first: 'RWRR-VRW-R', second: 'RRWR-VRRVR' },
    { page: 'ten', first: '----------', second: 'RRRRRRRRRR' },
];

function labelsOf(n) {
    return { R: `Правильный ответ ${n}`, W: `Неверный ответ ${n}-1`, V: `Неверный ответ ${n}-2` };
}

function title(count) {
    return `Проверка знаний: ${count} вопросов`;
}

// Runs in the page: everything a person would read before answering.
function readLayout() {
    const radios = q => Array.from(document.getElementsByName('radio' + (q + 1)));
    const items = Array.from(document.querySelectorAll('ol > li'));
    return {
        charset: document.characterSet,
        title: document.title,
        heading: document.querySelector('h1') ? document.querySelector('h1').textContent : null,
        button: document.getElementById('anyCheck') ? document.getElementById('anyCheck').value : null,
        handler: typeof (document.getElementById('anyCheck') || {}).onclick,
        timeZone: Intl.DateTimeFormat().resolvedOptions().timeZone,
        questions: items.map((li, q) => ({
            text: li.querySelector('b') ? li.querySelector('b').textContent : null,
            radios: radios(q).map(r => ({
                id: r.id,
                type: r.type,
                // The label is the text after the radio up to the end of its line.
                label: r.nextSibling && r.nextSibling.nodeType === 3
                    ? r.nextSibling.nodeValue.split(/\r?\n/)[0] : null,
            })),
        })),
    };
}

// Runs in the page: what the check can change.
function readState(count) {
    const field = name => document.getElementsByName(name)[0];
    const results = [];
    for (let i = 0; i < count; i++)
        results.push(field('rem' + i) ? field('rem' + i).value : null);
    const checked = Array.from(document.querySelectorAll('input[type=radio]'))
        .filter(r => r.checked).map(r => r.id);
    return { results, log: field('rez') ? field('rez').value : null, checked };
}

function secondOfDay(ms) {
    const fields = new Intl.DateTimeFormat('en-GB', {
        timeZone: TIME_ZONE, hourCycle: 'h23', hour: '2-digit', minute: '2-digit', second: '2-digit',
    }).formatToParts(new Date(ms));
    const field = type => Number(fields.find(f => f.type === type).value);
    return field('hour') * 3600 + field('minute') * 60 + field('second');
}

function expectedResults(plan) {
    return [...plan].map(mark => (mark === 'R' ? RIGHT : WRONG));
}

function rightCount(plan) {
    return [...plan].filter(mark => mark === 'R').length;
}

// Checks one log line against the marks and the local clock of the moment
// the check ran (the line's time is truncated to the second).
function assertLogLine(line, plan, startedMs, endedMs, what) {
    const match = LOG_LINE.exec(line);
    assert.ok(match, `${what}: log line ${JSON.stringify(line)} is not "Правильных: N ошибок: M, время: HH:MM:SS."`);
    const [, right, errors, hh, mm, ss] = match.map(Number);
    assert.equal(right, rightCount(plan), `${what}: right answers in the log line`);
    assert.equal(errors, plan.length - rightCount(plan), `${what}: errors in the log line`);
    assert.ok(hh < 24 && mm < 60 && ss < 60, `${what}: ${line} has no valid time of day`);
    const shown = hh * 3600 + mm * 60 + ss;
    const late = (shown - secondOfDay(startedMs) + 86400) % 86400;
    const window = Math.ceil((endedMs - startedMs) / 1000) + 2;
    assert.ok(late <= window,
              `${what}: log time ${match.slice(3).join(':')} is not the local time (${TIME_ZONE}) of the check, ` +
              `${new Date(startedMs).toLocaleTimeString('en-GB', { timeZone: TIME_ZONE })}`);
}

// features: { phones, accessibility, prints } where the session emulates
// phones, reads the accessibility tree and prints to PDF; noisyPaint where
// the engine draws a page a little apart from one load to the next;
// clampedNarrowWindow where its window cannot be as narrow as a phone.
export function pageSuite(engine, openSession, closeSession, pagesDir, features = {}) {
    const url = name => pathToFileURL(path.join(pagesDir, `${name}.htm`)).href;
    let session;

    // Marks each question as the plan says, skipping those already marked so.
    async function mark(layout, plan, previous) {
        for (let q = 0; q < plan.length; q++) {
            assert.ok(plan[q] !== '-' || !previous || previous[q] === '-',
                      `question ${q + 1}: a marked answer cannot be taken back`);
            if (plan[q] === '-' || (previous && previous[q] === plan[q]))
                continue;
            const wanted = labelsOf(q + 1)[plan[q]];
            const radio = layout.questions[q].radios.find(r => r.label === wanted);
            assert.ok(radio, `question ${q + 1} has no answer "${wanted}"`);
            await session.click(radio.id);
        }
    }

    function assertDialogs(seen, expected, what) {
        const shown = seen.map(d => (session.dialogTypes ? d : { ...d, type: null }));
        const wanted = expected.map(d => (session.dialogTypes ? d : { ...d, type: null }));
        assert.deepEqual(shown, wanted, `${what}: dialogs shown`);
    }

    async function cancelChangesNothing(count, what) {
        const before = await session.evaluate(readState, count);
        const seen = await session.press('anyCheck', 'dismiss', 1);
        assertDialogs(seen, [{ type: 'confirm', message: CONFIRM_TEXT }], what);
        assert.deepEqual(await session.errors(), [], `${what}: script errors`);
        assert.deepEqual(await session.evaluate(readState, count), before, `${what}: cancelled check changed the page`);
    }

    async function acceptedCheck(plan, what) {
        const startedMs = Date.now();
        const seen = await session.press('anyCheck', 'accept', 2);
        const endedMs = Date.now();
        assert.deepEqual(await session.errors(), [], `${what}: script errors`);
        assertDialogs(seen, [
            { type: 'confirm', message: CONFIRM_TEXT },
            { type: 'alert', message: `Правильных ответов: ${rightCount(plan)}.` },
        ], what);
        const state = await session.evaluate(readState, plan.length);
        assert.deepEqual(state.results, expectedResults(plan), `${what}: result fields`);
        return { state, startedMs, endedMs };
    }

    describe(`${engine}: generated test pages`, () => {
        before(async () => {
            session = await openSession();
        });
        after(async () => {
            await closeSession?.();
        });

        it('runs pages on the local clock the tests expect', CASE_TIMEOUT, async () => {
            await session.load(url('one'));
            const layout = await session.evaluate(readLayout);
            assert.equal(layout.timeZone, TIME_ZONE, 'the browser did not take the TZ it was started with');
        });

        for (const [name, count] of Object.entries(PAGE_NAMES)) {
            it(`${name}.htm reads as Cyrillic and starts unchecked`, CASE_TIMEOUT, async () => {
                await session.load(url(name));
                const layout = await session.evaluate(readLayout);
                assert.equal(layout.charset.toLowerCase(), 'windows-1251', 'declared code page');
                assert.equal(layout.title, title(count), 'window title');
                assert.equal(layout.heading.trim(), title(count), 'heading');
                assert.equal(layout.button, 'Проверка', 'check button caption');
                assert.equal(layout.handler, 'function', 'the checking script did not attach to the button');
                assert.equal(layout.questions.length, count, 'questions in the list');
                layout.questions.forEach((question, q) => {
                    assert.equal(question.text, `Вопрос ${q + 1}`, `question ${q + 1} text`);
                    assert.deepEqual(question.radios.map(r => [r.id, r.type]),
                                     [1, 2, 3].map(k => [`R${q}${k}`, 'radio']), `question ${q + 1} radios`);
                    assert.deepEqual(question.radios.map(r => r.label).sort(),
                                     Object.values(labelsOf(q + 1)).sort(), `question ${q + 1} answers`);
                });
                const state = await session.evaluate(readState, count);
                assert.deepEqual(state, { results: Array(count).fill(NOT_CHECKED), log: '', checked: [] });
                assert.deepEqual(await session.errors(), [], 'script errors');
            });
        }

        it('three.htm lets only one answer per question be marked', CASE_TIMEOUT, async () => {
            await session.load(url('three'));
            const layout = await session.evaluate(readLayout);
            for (const radio of layout.questions[1].radios)
                await session.click(radio.id);
            await session.click(layout.questions[0].radios[0].id);
            const { checked } = await session.evaluate(readState, 3);
            assert.deepEqual(checked, [layout.questions[0].radios[0].id, layout.questions[1].radios[2].id]);
            assert.deepEqual(await session.errors(), [], 'script errors');
        });

        for (const { page, first, second } of CASES) {
            it(`${page}.htm marked ${first} then ${second}: cancel, check, cancel, check again`, CASE_TIMEOUT, async () => {
                const count = PAGE_NAMES[page];
                assert.equal(first.length, count);
                assert.equal(second.length, count);
                await session.load(url(page));
                const layout = await session.evaluate(readLayout);

                await mark(layout, first);
                await cancelChangesNothing(count, 'cancel before any check');
                const firstRun = await acceptedCheck(first, 'first check');
                assert.ok(firstRun.state.log.endsWith('\n'),
                          `first check: log ${JSON.stringify(firstRun.state.log)} does not end with a newline`);
                const firstLines = firstRun.state.log.split('\n').slice(0, -1);
                assert.equal(firstLines.length, 1, `first check: log ${JSON.stringify(firstRun.state.log)}`);
                assertLogLine(firstLines[0], first, firstRun.startedMs, firstRun.endedMs, 'first check');

                await mark(layout, second, first);
                await cancelChangesNothing(count, 'cancel after a check');
                const secondRun = await acceptedCheck(second, 'second check');
                assert.ok(secondRun.state.log.startsWith(firstRun.state.log),
                          'second check: the earlier log line was not kept');
                const added = secondRun.state.log.slice(firstRun.state.log.length);
                assert.ok(added.endsWith('\n') && added.split('\n').length === 2,
                          `second check: added ${JSON.stringify(added)} is not exactly one line`);
                assertLogLine(added.slice(0, -1), second, secondRun.startedMs, secondRun.endedMs, 'second check');

            });
        }

        const ctx = {
            engine,
            session: () => session,
            phones: Boolean(features.phones),
            accessibility: Boolean(features.accessibility),
            noisyPaint: Boolean(features.noisyPaint),
            clampedNarrowWindow: Boolean(features.clampedNarrowWindow),
            url,
            pagesDir,
            mark,
            acceptedCheck,
            assertLogLine,
            readLayout,
            labelsOf,
            title,
        };
        studentCases(ctx);
        lmsCases(ctx);
        resultsPageCases({ engine, session: () => session, prints: Boolean(features.prints), pagesDir });
        pictureCases({ ...ctx, prints: Boolean(features.prints) });
        resultCases(ctx);
        keylessCases(ctx);
        policyCases(ctx);

        if (features.prints) {
            printCases({ engine, session: () => session, url });
            printKeylessCases({ engine, session: () => session, url });
        }
        variantsCases({ engine, session: () => session, pagesDir, prints: Boolean(features.prints) });
        roundTripCases({ ...ctx, prints: Boolean(features.prints) });

        // Proves the error checks above can fail in this engine.
        it('notices script errors at all', CASE_TIMEOUT, async () => {
            const dir = freshDir('vopronik-broken-');
            try {
                const file = path.join(dir, 'broken.htm');
                writeFileSync(file, '<html><head><title>broken</title></head><body>\r\n' +
                    '<input id=boom type=button value=boom>\r\n' +
                    '<script>document.getElementById("boom").onclick=function() { clickedMissing() }</script>\r\n' +
                    '<script>loadedMissing()</script>\r\n</body></html>\r\n');
                await session.load(pathToFileURL(file).href);
                const afterLoad = await session.errors();
                if (session.loadErrors)
                    assert.match(afterLoad.join('\n'), /loadedMissing/, 'an error thrown while loading went unseen');
                await session.press('boom', 'accept', 0);
                // WebKit hides the message of errors from file: pages ("Script
                // error."), so only the count is compared here.
                const afterClick = await session.errors();
                assert.equal(afterClick.length, afterLoad.length + 1,
                             `an error thrown by a click went unseen: ${JSON.stringify(afterClick)}`);
            } finally {
                removeDir(dir);
            }
        });
    });
}
