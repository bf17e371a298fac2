// The block that sends the result to the teacher: it appears at the first
// confirmed check only, its text follows the fields and keeps the first
// check's figures, and each way to send it does what it says: the copy
// reaches the real clipboard (read back), a share goes to navigator.share (a
// stub), a failed copy says so, and the letter's link decodes to the text.
// Buttons are pressed by real clicks at their place: a driver's click of an
// element counts as the user's in some engines, and a copy needs one.
//
// Sessions add to the shape in pagesuite.mjs:
//   clickAt(x, y), typeInto(selector, text), runScript(source), evaluateAsync(fn, ...args),
//   readClipboard() and writeClipboard(text): the system's clipboard as the engine holds it.

import { it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { TIME_ZONE } from './env.mjs';
import { axeSource, runAxe } from './studentsuite.mjs';

const CASE_TIMEOUT = { timeout: 60000 };
const WAIT_MS = 5000;
const COPIED = 'Скопировано';
const COPY_BY_HAND = 'Скопировать не удалось. Текст выделен: скопируйте его сами ' +
    '(Ctrl+C, на телефоне долгое нажатие на текст и «Копировать»).';
const SENTINEL = 'clipboard before the click';

async function waitUntil(what, condition) {
    const deadline = Date.now() + WAIT_MS;
    while (!(await condition())) {
        if (Date.now() > deadline)
            assert.fail(`${what} within ${WAIT_MS} ms`);
        await new Promise(resolve => setTimeout(resolve, 50));
    }
}

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

// Runs in the page: what a student sees of the block.
function readBlock() {
    const element = id => document.getElementById(id);
    const shown = id => Boolean(element(id)) && element(id).getClientRects().length > 0;
    const box = element('resultText');
    return {
        shown: shown('resultBlock'),
        caption: element('resultCaption').textContent,
        text: box.value,
        readOnly: box.readOnly,
        asks: shown('resultAsk'),
        share: shown('resultShare'),
        mail: shown('resultMail'),
        mailHref: element('resultMail').getAttribute('href'),
        note: element('resultNote').textContent,
        selected: document.activeElement === box && box.selectionStart === 0 && box.selectionEnd === box.value.length,
    };
}

// Runs in the page: records each copy command and its outcome, and puts a
// share that answers as window.shareAnswer says in place of the engine's.
function installSpies() {
    window.copies = [];
    window.shares = [];
    window.shareAnswer = 'resolve';
    window.nativeShare = typeof navigator.share;
    const execCommand = document.execCommand.bind(document);
    document.execCommand = function (command) {
        const done = execCommand.apply(null, arguments);
        window.copies.push({ command, done });
        return done;
    };
    Object.defineProperty(navigator, 'share', {
        configurable: true,
        value(data) {
            window.shares.push(data);
            if (window.shareAnswer === 'resolve')
                return Promise.resolve();
            return Promise.reject(new DOMException('stub', window.shareAnswer === 'abort' ? 'AbortError' : 'NotAllowedError'));
        },
    });
}

// Runs in the page: the copy command fails and, unless only that, the
// clipboard too: by refusing, or by not answering at all.
function breakCopying(how) {
    document.execCommand = function (command) {
        window.copies.push({ command, done: false });
        return false;
    };
    if (how === 'command')
        return;
    const never = how === 'never';
    Object.defineProperty(navigator, 'clipboard', {
        configurable: true,
        value: {
            writeText: () => (never ? new Promise(() => {}) : Promise.reject(new DOMException('stub', 'NotAllowedError'))),
        },
    });
}

// Runs in the page: the middle of an element brought into view.
function centreOf(id) {
    const element = document.getElementById(id);
    element.scrollIntoView({ block: 'center' });
    const r = element.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
}

// Runs in the page: a field's value set as a paste would, with its input event.
function setField(id, value) {
    const field = document.getElementById(id);
    field.value = value;
    field.dispatchEvent(new Event('input', { bubbles: true }));
}

// Runs in the page: the sizes a student on a phone meets in the block.
function measureBlock() {
    const targets = ['resultName', 'resultClass', 'resultCopy', 'resultMail'].map(id => {
        const e = document.getElementById(id);
        const r = e.getBoundingClientRect();
        return { id, width: r.width, height: r.height, font: parseFloat(getComputedStyle(e).fontSize) };
    });
    return { layoutWidth: window.innerWidth, scrollWidth: document.documentElement.scrollWidth, targets };
}

function pageIdOf(pagesDir, name) {
    const match = /^var pageId="([0-9a-f]{8})"\r$/m.exec(readFileSync(path.join(pagesDir, `${name}.htm`), 'latin1'));
    assert.ok(match, `${name}.htm has no pageId line`);
    return match[1];
}

// The check's minute as the page's clock shows it, with its zone's offset.
function minuteOf(ms) {
    const parts = new Intl.DateTimeFormat('en-GB', {
        timeZone: TIME_ZONE, hourCycle: 'h23', year: 'numeric', month: '2-digit', day: '2-digit',
        hour: '2-digit', minute: '2-digit',
    }).formatToParts(new Date(ms));
    const part = type => parts.find(p => p.type === type).value;
    return `${part('day')}.${part('month')}.${part('year')} ${part('hour')}:${part('minute')} (UTC+10:00)`;
}

// Positions of the marked radios: plan letters as in pagesuite.mjs.
function positions(layout, plan, labelsOf) {
    return [...plan].map((mark, q) => {
        if (mark === '-')
            return 0;
        const wanted = labelsOf(q + 1)[mark];
        return layout.questions[q].radios.findIndex(r => r.label === wanted) + 1;
    });
}

function expectedText({ title, name, className, plan, answers, run, checks, pageId }) {
    const wrong = [...plan].flatMap((mark, q) => (mark === 'R' ? [] : [q + 1]));
    const right = plan.length - wrong.length;
    const percent = Math.round((100 * right) / plan.length);
    const times = new Set([minuteOf(run.startedMs), minuteOf(run.endedMs)]);
    return [...times].map(time => [
        `Вопроник: результат теста «${title}»`,
        `Ученик: ${name}`,
        `Класс: ${className}`,
        `Первая проверка: ${time}`,
        `Результат: ${right} из ${plan.length} (${percent} %)`,
        `Неверно: ${wrong.length ? wrong.join(', ') : 'нет'}`,
        `Проверок: ${checks}`,
        `Ответы: ${answers.join('-')} · страница ${pageId}`,
    ].join('\n'));
}

function assertOneOf(actual, texts, what) {
    assert.ok(texts.includes(actual), `${what}:\n${actual}\nis none of\n${texts.join('\n--\n')}`);
}

function decodedMail(href) {
    const match = /^mailto:\?subject=([^&]*)&body=([^&]*)$/.exec(href ?? '');
    assert.ok(match, `mail link ${href}`);
    return { subject: decodeURIComponent(match[1]), body: decodeURIComponent(match[2]) };
}

// ctx: as in studentsuite.mjs.
// A real click at the middle of an element.
async function clickOnIn(session, id) {
    const { x, y } = await session.evaluate(centreOf, id);
    await session.clickAt(x, y);
}

// A copy by a real click, once installSpies ran in the page: which command
// the page ran and what the clipboard then holds; the note says «Скопировано»
// only for a copy made.
async function copyByClickIn(session, engine, text, what) {
    await session.writeClipboard(SENTINEL);
    const before = await session.evaluate(() => window.copies.length);
    await clickOnIn(session, 'resultCopy');
    await waitUntil(`${what}: a note`, async () => (await session.evaluate(readBlock)).note !== '');
    const block = await session.evaluate(readBlock);
    const copies = (await session.evaluate(() => window.copies)).slice(before);
    const clipboard = await session.readClipboard();
    console.log(`# ${engine}: ${what}: execCommand ${JSON.stringify(copies)}, note «${block.note}»`);
    if (block.note === COPIED)
        assert.equal(clipboard, text, `${what}: said «${COPIED}», the clipboard holds another text`);
    else
        assert.deepEqual([block.note, block.selected, clipboard], [COPY_BY_HAND, true, SENTINEL], `${what}: a failed copy`);
    return { block, copies, clipboard };
}

export function resultCases(ctx) {
    const s = () => ctx.session();
    const clickOn = id => clickOnIn(s(), id);
    const copyByClick = (text, what) => copyByClickIn(s(), ctx.engine, text, what);

    it('three.htm: the block appears at the first confirmed check, follows the fields and keeps the first check', CASE_TIMEOUT, async () => {
        await s().load(ctx.url('three'));
        const pageId = pageIdOf(ctx.pagesDir, 'three');
        await s().evaluate(installSpies);
        const layout = await s().evaluate(ctx.readLayout);
        assert.equal((await s().evaluate(readBlock)).shown, false, 'the block before any check');

        await ctx.mark(layout, 'RW-');
        await s().press('anyCheck', 'dismiss', 1);
        assert.equal((await s().evaluate(readBlock)).shown, false, 'the block after a cancelled check');
        const first = await ctx.acceptedCheck('RW-', 'first check');
        const answers = positions(layout, 'RW-', ctx.labelsOf);
        const title = ctx.title(3);
        let block = await s().evaluate(readBlock);
        assert.deepEqual([block.shown, block.caption, block.readOnly, block.asks, block.share, block.mail],
                         [true, 'Отправить результат учителю', true, true, true, true], 'the block after the check');
        assertOneOf(block.text, expectedText({ title, name: 'не указано', className: 'не указано', plan: 'RW-', answers, run: first,
                                               checks: 1, pageId }), 'nothing typed');

        const name = 'Ёлкина "Маша" О\'Нил';
        const className = '7 «Б»';
        await s().typeInto('#resultName', name);
        await s().typeInto('#resultClass', className);
        await ctx.mark(layout, 'RRV', 'RW-');
        await ctx.acceptedCheck('RRV', 'second check');
        await ctx.mark(layout, 'RRR', 'RRV');
        await ctx.acceptedCheck('RRR', 'third check');
        block = await s().evaluate(readBlock);
        const texts = expectedText({ title, name, className, plan: 'RW-', answers, run: first, checks: 3, pageId });
        assertOneOf(block.text, texts, 'typed name and class, three checks');
        assert.equal(block.asks, false, 'the request for name and class, both given');
        const text = block.text;

        const mail = decodedMail(block.mailHref);
        assert.deepEqual(mail, { subject: `Результат теста «${title}»`, body: text.replace(/\n/g, '\r\n') }, 'the letter');
        await s().evaluate(setField, 'resultName', 'Щ'.repeat(300));
        assert.equal((await s().evaluate(readBlock)).mail, false, 'the letter of a link over 1800 characters');
        await s().evaluate(setField, 'resultName', name);
        assert.equal((await s().evaluate(readBlock)).mail, true, 'the letter again');

        await s().runScript(axeSource());
        const axe = await s().evaluateAsync(runAxe);
        assert.ok(!axe.scriptError, axe.scriptError);
        assert.deepEqual(axe.violations, [], `axe-core ${axe.version} with the block shown`);

        const copied = await copyByClick(text, 'copy');
        assert.equal(copied.block.note, COPIED, 'copy by a click');

        await s().evaluate(() => { window.shareAnswer = 'resolve'; });
        await clickOn('resultShare');
        await waitUntil('a share', async () => (await s().evaluate(() => window.shares.length)) === 1);
        await pause(300);
        assert.deepEqual(await s().evaluate(() => window.shares[0]), { text }, 'what was shared');
        assert.equal((await s().evaluate(readBlock)).note, '', 'a share made says nothing');

        const copiesBefore = await s().evaluate(() => window.copies.length);
        await s().evaluate(() => { window.shareAnswer = 'abort'; });
        await clickOn('resultShare');
        await waitUntil('a cancelled share', async () => (await s().evaluate(() => window.shares.length)) === 2);
        await pause(300);
        assert.deepEqual([(await s().evaluate(readBlock)).note, await s().evaluate(() => window.copies.length)],
                         ['', copiesBefore], 'a cancelled share says nothing and copies nothing');

        await s().writeClipboard(SENTINEL);
        await s().evaluate(() => { window.shareAnswer = 'fail'; });
        await clickOn('resultShare');
        await waitUntil('a failed share\'s copy', async () => (await s().evaluate(readBlock)).note !== '');
        const fallback = await s().evaluate(readBlock);
        const clipboard = await s().readClipboard();
        console.log(`# ${ctx.engine}: a failed share, then the copy: note «${fallback.note}»`);
        if (fallback.note === COPIED)
            assert.equal(clipboard, text, 'a failed share copied instead');
        else
            assert.deepEqual([fallback.note, fallback.selected, clipboard], [COPY_BY_HAND, true, SENTINEL], 'a failed share, a failed copy');

        const BROKEN = [
            { how: 'command', what: 'the copy command refused, the clipboard written', note: COPIED },
            { how: 'refused', what: 'both copies refused', note: COPY_BY_HAND },
            { how: 'never', what: 'the copy command refused, a clipboard that never answers', note: COPY_BY_HAND },
        ];
        for (const { how, what, note } of BROKEN) {
            await s().evaluate(breakCopying, how);
            await s().evaluate(() => { document.getElementById('resultNote').textContent = ''; });
            const result = await copyByClick(text, what);
            assert.equal(result.block.note, note, what);
        }
        assert.deepEqual(await s().errors(), [], 'script errors');
    });

    if (ctx.phones) {
        it('three.htm on a 360 px phone: the block fits the width, with big fields and buttons', CASE_TIMEOUT, async () => {
            try {
                await s().phone(360);
                await s().load(ctx.url('three'));
                await s().press('anyCheck', 'accept', 2);
                const m = await s().evaluate(measureBlock);
                assert.ok(m.scrollWidth <= m.layoutWidth, `${m.scrollWidth} px wide on a ${m.layoutWidth} px screen`);
                for (const t of m.targets)
                    assert.ok(t.height >= 44 && t.width >= 44 && t.font >= 16, `${t.id}: ${t.width}x${t.height} px, text ${t.font} px`);
                await s().runScript(axeSource());
                const axe = await s().evaluateAsync(runAxe);
                assert.deepEqual(axe.violations, [], `axe-core ${axe.version} on the phone with the block shown`);
            } finally {
                await s().viewport(1280, 800);
            }
        });
    }

    it('ten.htm checked with no answer marked: nought of ten, every question wrong', CASE_TIMEOUT, async () => {
        await s().load(ctx.url('ten'));
        const nativeShare = await s().evaluate(() => typeof navigator.share);
        console.log(`# ${ctx.engine}: navigator.share is ${nativeShare === 'function' ? 'there' : 'not there'}`);
        const run = await ctx.acceptedCheck('----------', 'check');
        const block = await s().evaluate(readBlock);
        assert.equal(block.share, nativeShare === 'function', '«Поделиться» where the engine shares');
        assertOneOf(block.text, expectedText({
            title: ctx.title(10), name: 'не указано', className: 'не указано', plan: '----------', answers: Array(10).fill(0),
            run, checks: 1, pageId: pageIdOf(ctx.pagesDir, 'ten'),
        }), 'no answer marked');
        assert.deepEqual(await s().errors(), [], 'script errors');
    });
}

export { clickOnIn as clickOn, copyByClickIn as copyByClick, installSpies, readBlock, minuteOf, assertOneOf, decodedMail, setField };
