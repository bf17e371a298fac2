// The page without a key, "<name> (контрольная).htm", as a student meets it:
// the questions and answers of the page that checks itself under the same
// radio ids, in an order of each load's own; «Сдать ответы» by a real click,
// a confirm, the answers fixed, when they were handed in and nothing of how
// right they are; the text to send, copied; a reload that starts empty; the
// phone's layout and axe-core's rules. Also, for both kinds of page, the
// fields of the block a student fills in: the class as typed and the whole
// text for the teacher.
//
// Sessions as in pagesuite.mjs and resultsuite.mjs, and reload().

import { it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { axeSource, runAxe } from './studentsuite.mjs';
import { assertOneOf, clickOn, copyByClick, installSpies, minuteOf, readBlock, setField } from './resultsuite.mjs';

const CASE_TIMEOUT = { timeout: 60000 };
const DESKTOP = { width: 1280, height: 800 };
const NARROW_WIDTH = 360;
const QUESTION = 'Сдать ответы? Изменить их после этого будет нельзя.';
const BUTTON = 'Сдать ответы';
// Words of the page that checks itself about how right the answers are.
const CORRECTNESS = /Правильн(о|ых)|неверн|Неверно:|Результат:|Результат ответа|\d+ %/;
const CLASS = '10 «Б» (профильный)';
const LONG_NAME = 'Константинопольская-Петропавловская Мария-Антуанетта Александровна';

const keylessOf = name => `${name} (контрольная)`;

function pageIdOf(pagesDir, name) {
    const match = /^var pageId="([0-9a-f]{8})"\r$/m.exec(readFileSync(path.join(pagesDir, `${name}.htm`), 'latin1'));
    assert.ok(match, `${name}.htm has no pageId line`);
    return match[1];
}

// Runs in the page: what a student sees before answering, in the order shown.
function readKeyless() {
    const button = document.getElementById('handIn');
    return {
        charset: document.characterSet,
        title: document.title,
        heading: document.querySelector('h1').textContent.trim(),
        button: button ? button.value : null,
        checkButton: Boolean(document.getElementById('anyCheck')),
        resultFields: document.querySelectorAll('input[name^=rem]').length,
        instructions: document.querySelector('table').innerText.replace(/\s+/g, ' '),
        questions: Array.from(document.querySelectorAll('ol > li'), li => ({
            text: li.querySelector('b').textContent,
            radios: Array.from(li.querySelectorAll('input[type=radio]'), r => ({
                id: r.id, label: r.closest('label').textContent,
            })),
        })),
    };
}

// Runs in the page: the state the hand-in changes.
function readHandIn() {
    const radios = Array.from(document.querySelectorAll('input[type=radio]'));
    return {
        checked: radios.filter(r => r.checked).map(r => r.id).sort(),
        disabled: radios.filter(r => r.disabled).length,
        radios: radios.length,
        buttonDisabled: document.getElementById('handIn').disabled,
        log: document.getElementsByName('rez')[0].value,
        dataLog: document.body.getAttribute('data-log'),
        block: document.getElementById('resultBlock').getClientRects().length > 0,
    };
}

// Runs in the page: every text a student can read or copy, fields included.
function everythingShown() {
    const values = Array.from(document.querySelectorAll('input, textarea'), e => e.value);
    return [document.body.innerText, ...values].join('\n');
}

// Runs in the page: the text for the teacher whole in its box, in the
// page's own size, and the class field showing all it holds.
function measureFields() {
    const box = document.getElementById('resultText');
    const field = document.getElementById('resultClass');
    return {
        boxScroll: box.scrollHeight, boxClient: box.clientHeight, boxLines: box.value.split('\n').length,
        boxFont: parseFloat(getComputedStyle(box).fontSize), bodyFont: parseFloat(getComputedStyle(document.body).fontSize),
        classScroll: field.scrollWidth, classClient: field.clientWidth, classValue: field.value,
        layoutWidth: window.innerWidth, scrollWidth: document.documentElement.scrollWidth,
    };
}

// Runs in the page: the sizes a student on a narrow screen meets.
function measureNarrow() {
    const rows = Array.from(document.querySelectorAll('ol label'), label => {
        const r = label.getBoundingClientRect();
        return { height: r.height, font: parseFloat(getComputedStyle(label).fontSize) };
    });
    const button = document.getElementById('handIn').getBoundingClientRect();
    return {
        layoutWidth: window.innerWidth, scrollWidth: document.documentElement.scrollWidth,
        narrow: window.matchMedia('(max-width: 40em)').matches, rows, button: [button.width, button.height],
    };
}

function handedInText({ title, name, className, answers, run, pageId }) {
    const times = new Set([minuteOf(run.startedMs), minuteOf(run.endedMs)]);
    return [...times].map(time => [
        `Вопроник: ответы на контрольную «${title}»`,
        `Ученик: ${name}`,
        `Класс: ${className}`,
        `Сдано: ${time}`,
        `Ответы: ${answers} · страница ${pageId}`,
    ].join('\n'));
}

function handedInNotes(run) {
    const times = new Set([minuteOf(run.startedMs), minuteOf(run.endedMs)]);
    return [...times].map(time => `Ответы сданы ${time.replace(/ \(UTC.*\)$/, '')}. Результат сообщит учитель.`);
}

// ctx: as in studentsuite.mjs.
export function keylessCases(ctx) {
    const s = () => ctx.session();

    async function handIn(what) {
        const startedMs = Date.now();
        const dialogs = await s().press('handIn', 'accept', 1);
        const endedMs = Date.now();
        if (s().dialogTypes)
            assert.deepEqual(dialogs, [{ type: 'confirm', message: QUESTION }], `${what}: the dialogs`);
        else
            assert.deepEqual(dialogs.map(d => d.message), [QUESTION], `${what}: the dialogs`);
        assert.deepEqual(await s().errors(), [], `${what}: script errors`);
        return { startedMs, endedMs };
    }

    for (const name of Object.keys({ one: 1, three: 3, ten: 10 })) {
        it(`${keylessOf(name)}.htm shows the questions and answers of ${name}.htm under the same radios`, CASE_TIMEOUT, async () => {
            await s().viewport(DESKTOP.width, DESKTOP.height);
            await s().load(ctx.url(name));
            const checking = await s().evaluate(readKeyless);
            await s().load(ctx.url(keylessOf(name)));
            const keyless = await s().evaluate(readKeyless);
            assert.deepEqual([keyless.charset.toLowerCase(), keyless.title, keyless.heading],
                             [checking.charset.toLowerCase(), checking.title, checking.heading], 'charset, title, heading');
            assert.deepEqual([keyless.button, keyless.checkButton, keyless.resultFields], [BUTTON, false, 0], 'the button, no result fields');
            assert.ok(keyless.instructions.includes('- После прохождения теста нажмите кнопку «Сдать ответы». Результат сообщит учитель.'),
                      keyless.instructions);
            const byId = questions => Object.fromEntries(questions.flatMap(q => q.radios.map(r => [r.id, `${q.text}: ${r.label}`])));
            assert.deepEqual(byId(keyless.questions), byId(checking.questions), 'each radio\'s question and answer');
            assert.deepEqual(await s().errors(), [], 'script errors');
        });
    }

    it('ten (контрольная).htm: each load its own order of questions and answers', CASE_TIMEOUT, async () => {
        const orders = new Set();
        for (let load = 0; load < 4; load++) {
            await s().load(ctx.url(keylessOf('ten')));
            const { questions } = await s().evaluate(readKeyless);
            orders.add(JSON.stringify(questions.map(q => q.radios.map(r => r.id))));
        }
        assert.equal(orders.size, 4, 'four loads, four orders');
        assert.deepEqual(await s().errors(), [], 'script errors');
    });

    it('three (контрольная).htm handed in by real clicks: fixed, nothing of correctness, the text copied, a reload empty', CASE_TIMEOUT, async () => {
        await s().viewport(DESKTOP.width, DESKTOP.height);
        await s().load(ctx.url(keylessOf('three')));
        await s().evaluate(installSpies);
        for (const id of ['R01', 'R13'])
            await clickOn(s(), id);
        const before = await s().evaluate(readHandIn);
        const declined = await s().press('handIn', 'dismiss', 1);
        assert.deepEqual(declined.map(d => d.message), [QUESTION], 'the question');
        assert.deepEqual(await s().evaluate(readHandIn), before, 'a declined hand-in changed the page');
        assert.deepEqual([before.checked, before.disabled, before.block], [['R01', 'R13'], 0, false]);

        const run = await handIn('hand-in');
        const after = await s().evaluate(readHandIn);
        assert.deepEqual([after.checked, after.disabled, after.radios, after.buttonDisabled, after.block],
                         [['R01', 'R13'], 9, 9, true, true], 'the answers fixed and the block shown');
        assertOneOf(after.log, handedInNotes(run), 'the results area');
        assert.equal(after.dataLog, after.log, 'the note for paper');
        const texts = handedInText({ title: ctx.title(3), name: 'не указано', className: 'не указано', answers: '1-3-0', run,
                                     pageId: pageIdOf(ctx.pagesDir, 'three') });
        assertOneOf((await s().evaluate(readBlock)).text, texts, 'the text for the teacher');

        // A click on a fixed answer marks nothing; a second press asks nothing.
        await clickOn(s(), 'R03');
        await clickOn(s(), 'R22');
        assert.deepEqual((await s().evaluate(readHandIn)).checked, ['R01', 'R13'], 'a fixed radio changed');
        assert.deepEqual(await s().press('handIn', 'accept', 0), [], 'the button fixed too');

        await s().typeInto('#resultName', 'Иванова Мария');
        await s().typeInto('#resultClass', CLASS);
        const typed = handedInText({ title: ctx.title(3), name: 'Иванова Мария', className: CLASS, answers: '1-3-0', run,
                                     pageId: pageIdOf(ctx.pagesDir, 'three') });
        const block = await s().evaluate(readBlock);
        assertOneOf(block.text, typed, 'the text with name and class');
        assert.equal(block.asks, false, 'the request for name and class, both given');
        assert.doesNotMatch(await s().evaluate(everythingShown), CORRECTNESS, 'something said how right the answers are');

        const copied = await copyByClick(s(), ctx.engine, block.text, 'copy');
        assert.equal(copied.block.note, 'Скопировано', 'copy by a click');

        await s().runScript(axeSource());
        const axe = await s().evaluateAsync(runAxe);
        assert.ok(!axe.scriptError, axe.scriptError);
        assert.deepEqual(axe.violations, [], `axe-core ${axe.version} after the hand-in`);
        assert.deepEqual(await s().errors(), [], 'script errors');

        await s().reload();
        const reloaded = await s().evaluate(readHandIn);
        assert.deepEqual(reloaded, { checked: [], disabled: 0, radios: 9, buttonDisabled: false, log: '', dataLog: null, block: false },
                         'the page after a reload');
        assert.deepEqual(await s().errors(), [], 'script errors after the reload');
    });

    const axePages = ['three', 'ten'].flatMap(name => [[name, null], ...(ctx.phones ? [[name, NARROW_WIDTH]] : [])]);
    for (const [name, phoneWidth] of axePages) {
        const where = phoneWidth ? `on a ${phoneWidth} px phone` : 'on the desktop';
        it(`${keylessOf(name)}.htm ${where}: axe-core finds no violation, best practices included`, CASE_TIMEOUT, async () => {
            try {
                if (phoneWidth)
                    await s().phone(phoneWidth);
                await s().load(ctx.url(keylessOf(name)));
                await s().runScript(axeSource());
                const result = await s().evaluateAsync(runAxe);
                assert.ok(!result.scriptError, result.scriptError);
                assert.ok(result.rulesRun > 90, `only ${result.rulesRun} rules ran`);
                assert.deepEqual(result.violations, [], `axe-core ${result.version}`);
            } finally {
                if (phoneWidth)
                    await s().viewport(DESKTOP.width, DESKTOP.height);
            }
        });
    }

    // A phone where the engine emulates one, else a window as narrow.
    async function narrow() {
        if (ctx.phones)
            await s().phone(NARROW_WIDTH);
        else
            await s().viewport(NARROW_WIDTH, 800);
    }

    it(`ten (контрольная).htm ${ctx.phones ? 'on a' : 'in a'} ${NARROW_WIDTH} px ${ctx.phones ? 'phone' : 'window'}: fits, readable, big targets`, CASE_TIMEOUT, async () => {
        try {
            await narrow();
            await s().load(ctx.url(keylessOf('ten')));
            const m = await s().evaluate(measureNarrow);
            console.log(`# ${ctx.engine}: ten (контрольная).htm narrow at ${m.layoutWidth} px`);
            assert.ok(m.narrow, `the narrow-screen rules do not apply at ${m.layoutWidth} px`);
            assert.ok(m.scrollWidth <= m.layoutWidth, `${m.scrollWidth} px wide on a ${m.layoutWidth} px screen`);
            for (const row of m.rows)
                assert.ok(row.height >= 44 && row.font >= 16, `an answer ${row.height} px high, text ${row.font} px`);
            assert.ok(m.button[1] >= 44 && m.button[0] >= 44, `«${BUTTON}» is ${m.button.join('x')} px`);
        } finally {
            await s().viewport(DESKTOP.width, DESKTOP.height);
        }
    });

    // The student's fields on both kinds of page: a class as schools write
    // it shows whole, and the text for the teacher whole in its box, however
    // it wraps, in the page's own size on a narrow screen.
    const BLOCKS = [
        { page: 'three', give: () => s().press('anyCheck', 'accept', 2) },
        { page: keylessOf('three'), give: () => s().press('handIn', 'accept', 1) },
    ];
    for (const { page, give } of BLOCKS) {
        for (const width of [DESKTOP.width, NARROW_WIDTH]) {
            it(`${page}.htm at ${width} px: the class «${CLASS}» shows whole, and the text for the teacher too`, CASE_TIMEOUT, async () => {
                try {
                    if (width === NARROW_WIDTH)
                        await narrow();
                    await s().load(ctx.url(page));
                    await give();
                    await s().typeInto('#resultClass', CLASS);
                    await s().evaluate(setField, 'resultName', LONG_NAME);
                    const m = await s().evaluate(measureFields);
                    console.log(`# ${ctx.engine}: ${page}.htm at ${m.layoutWidth} px: box ${m.boxClient}/${m.boxScroll} px, ` +
                                `text ${m.boxFont} px, class ${m.classClient}/${m.classScroll} px`);
                    assert.equal(m.classValue, CLASS);
                    assert.ok(m.classScroll <= m.classClient, `the class field shows ${m.classClient} of ${m.classScroll} px`);
                    assert.ok(m.boxScroll <= m.boxClient + 1, `the text's box shows ${m.boxClient} of ${m.boxScroll} px`);
                    assert.ok(m.scrollWidth <= m.layoutWidth, `${m.scrollWidth} px wide on a ${m.layoutWidth} px screen`);
                    if (width === NARROW_WIDTH)
                        assert.equal(m.boxFont, m.bodyFont, 'the text for the teacher in the page\'s own size');
                    assert.deepEqual(await s().errors(), [], 'script errors');
                } finally {
                    await s().viewport(DESKTOP.width, DESKTOP.height);
                }
            });
        }
    }
}
