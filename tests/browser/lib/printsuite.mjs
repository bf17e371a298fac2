// What a printed page holds, read back from the PDF the engine prints. Before
// any check it is a test on paper: lines for the student's name, the title,
// the numbered questions with an empty circle at every answer, nothing that
// only means something on a screen, and no question cut by a page break.
// After checks it is the student's record: the same sheet with the marks,
// each question's result and the whole log, however long.
//
// Sessions add to the shape in pagesuite.mjs:
//   pdf({ format, printBackground }) -> PDF bytes, where the engine prints.

import { it } from 'node:test';
import assert from 'node:assert/strict';

import { ALL_PAGES } from './env.mjs';
import { flat, inkIn, readPrinted } from './printed.mjs';

const CASE_TIMEOUT = { timeout: 60000 };
// Sheet sizes in points; engines round them a little apart.
export const PAPERS = [
    { paper: 'A4', width: 595.28, height: 841.89 },
    { paper: 'Letter', width: 612, height: 792 },
];
const SIZE_SLACK = 1;
// The sheet's margin, 15 mm, in points; a word's box may reach a little past
// where its line's box starts.
const MARGIN = 15 * 72 / 25.4;
const MARGIN_SLACK = 2;
export const NAME_LINES = [/^Фамилия, имя _{20,}$/, /^Класс _{10,}$/, /^Дата _{10,}$/];
const PANEL = ['Страница создана с помощью программы VOPRONIK', 'Сайт автора программы:'];
const SCREEN_ONLY = [
    'Тестирование требует разрешения запуска активного содержимого страницы:',
    'программы-сценария проверки результата теста.',
    '- Пометьте точкой ответ, который вы считаете правильным.',
    '- После прохождения теста нажмите кнопку «Проверка».',
    'Не проверено',
    // The block for sending the result to the teacher.
    'Отправить результат учителю',
    'Текст для учителя',
    'Вопроник: результат теста',
];
const RECORD = ['Результат ответа:', 'Ваши результаты:'];
const RESULT_CAPTION = 'Результат ответа:';
const LOG_CAPTION = 'Ваши результаты:';
const BUTTON = 'Проверка';
// Four checks give the log more lines than the results area has rows.
const STATES = [
    { state: 'before a check', checks: 0, shown: PANEL, hidden: [...SCREEN_ONLY, ...RECORD, 'Правильных:'] },
    { state: 'after a check', checks: 1, shown: [...PANEL, ...RECORD], hidden: SCREEN_ONLY },
    { state: 'after four checks', checks: 4, shown: [...PANEL, ...RECORD], hidden: SCREEN_ONLY },
];
// Grey levels, 0 black to 255 white. A black-and-white printer shows colour
// as its grey: no text may be lighter than 40 % black (the red title is 30 %).
const DARK_ENOUGH = 100;
// Of the box left of an answer's text: the share of ink an empty circle and a
// marked (filled) one leave there. Engines measured 0.05 to 0.09 and 0.19 to 0.24.
const EMPTY_CIRCLE = { least: 0.02, most: 0.14 };
// A row of pixels more than half light grey is a background printed.
const TINTED_ROW = 0.5;

// Runs in the page: what the printed sheet must show of it.
function readSheet() {
    return {
        title: document.querySelector('h1').textContent,
        site: document.querySelector('a').textContent,
        questions: Array.from(document.querySelectorAll('ol > li'), li => ({
            text: li.querySelector('b').textContent,
            answers: Array.from(li.querySelectorAll('label'), label => ({
                text: label.textContent, marked: label.querySelector('input').checked,
            })),
            // The page without a key has no result fields.
            result: (li.querySelector('input[type=text]') || {}).value,
        })),
        log: document.getElementsByName('rez')[0].value,
    };
}

// Each page's text without spaces, and where each of its lines starts in it.
function flatPages(pages) {
    return pages.map(page => {
        const starts = [];
        let text = '';
        for (const line of page.lines) {
            starts.push(text.length);
            text += flat(line.text);
        }
        return { text, starts };
    });
}

// The box left of a line's first word, where the answer's circle stands.
function circleBox(line) {
    const word = line.words[0];
    const height = word.yMax - word.yMin;
    return { xMin: word.xMin - 1.3 * height, yMin: word.yMin, xMax: word.xMin - 0.1 * height, yMax: word.yMax };
}

function assertCircle(page, line, marked, what) {
    const { ink, darkest } = inkIn(page.image, circleBox(line));
    if (marked) {
        assert.ok(ink > EMPTY_CIRCLE.most, `${what}: marked, but its circle holds ${ink.toFixed(3)} ink`);
    } else {
        assert.ok(ink >= EMPTY_CIRCLE.least && ink <= EMPTY_CIRCLE.most,
                  `${what}: not marked, but its circle holds ${ink.toFixed(3)} ink`);
    }
    assert.ok(darkest <= DARK_ENOUGH, `${what}: its circle is no darker than grey ${darkest}`);
}

// Each question, its three answers (and once checked its result) follow one
// another on a single page; every answer starts a line with its circle.
function assertQuestions(pages, flats, sheet, checked) {
    sheet.questions.forEach((question, q) => {
        const what = `question ${q + 1}`;
        const answers = question.answers.map(a => flat(a.text));
        const parts = [`${q + 1}.`, flat(question.text), ...answers];
        if (checked)
            parts.push(flat(RESULT_CAPTION), flat(question.result));
        const block = parts.join('');
        const on = flats.map((f, n) => ({ n, at: f.text.indexOf(block) })).filter(p => p.at >= 0);
        assert.equal(on.length, 1, `${what} with its answers${checked ? ' and result' : ''} is not whole on one page: ${block}`);
        const [{ n, at }] = on;
        let offset = at + parts[0].length + parts[1].length;
        question.answers.forEach((answer, a) => {
            const line = flats[n].starts.indexOf(offset);
            assert.ok(line >= 0, `${what}, answer "${answer.text}" does not start a line`);
            assertCircle(pages[n], pages[n].lines[line], answer.marked, `${what}, answer "${answer.text}"`);
            offset += answers[a].length;
        });
    });
}

function assertNameLines(pages, title) {
    const top = pages[0].lines.slice(0, NAME_LINES.length + 1).map(l => l.text);
    NAME_LINES.forEach((pattern, n) => assert.match(top[n] ?? '', pattern, `name line ${n + 1} on top of the first page`));
    assert.equal(flat(top[NAME_LINES.length] ?? ''), flat(title), 'the title right under the name lines');
    const everywhere = pages.flatMap(p => p.lines).filter(l => NAME_LINES.some(pattern => pattern.test(l.text)));
    assert.equal(everywhere.length, NAME_LINES.length, 'name lines printed more than once');
}

function assertTexts(flats, lines, { shown, hidden }, sheet, button = BUTTON) {
    const whole = flats.map(f => f.text).join('');
    for (const text of [...shown, sheet.site])
        assert.ok(whole.includes(flat(text)), `"${text}" is not printed`);
    for (const text of hidden)
        assert.ok(!whole.includes(flat(text)), `"${text}" is printed`);
    assert.ok(!lines.some(l => flat(l.text) === flat(button)), `the "${button}" button is printed`);
}

// The log's lines follow its caption to the end, all of them, in order.
function assertLog(lines, sheet, checks) {
    const logLines = sheet.log.split('\n').slice(0, -1);
    assert.equal(logLines.length, checks, `the results area holds ${JSON.stringify(sheet.log)}`);
    const caption = lines.findIndex(l => flat(l.text) === flat(LOG_CAPTION));
    assert.ok(caption >= 0, `"${LOG_CAPTION}" has no line of its own`);
    const printed = lines.slice(caption + 1).map(l => l.text.replace(/\s+/g, ' ').trim());
    assert.deepEqual(printed, logLines, 'the log as printed');
}

export function assertPaper(pages, { paper, width, height }) {
    pages.forEach((page, n) => {
        assert.ok(Math.abs(page.width - width) <= SIZE_SLACK && Math.abs(page.height - height) <= SIZE_SLACK,
                  `page ${n + 1} is ${page.width} x ${page.height} pt, not ${paper}`);
    });
}

// No word nearer any edge of its sheet than the margin, which a printer that
// cannot print to the edge needs, and which keeps a punched hole off the text.
export function assertMargins(pages) {
    pages.forEach((page, n) => {
        const words = page.lines.flatMap(l => l.words);
        const nearest = {
            left: Math.min(...words.map(w => w.xMin)),
            top: Math.min(...words.map(w => w.yMin)),
            right: page.width - Math.max(...words.map(w => w.xMax)),
            bottom: page.height - Math.max(...words.map(w => w.yMax)),
        };
        for (const [edge, distance] of Object.entries(nearest)) {
            assert.ok(distance >= MARGIN - MARGIN_SLACK,
                      `page ${n + 1}: text ${distance.toFixed(1)} pt from the ${edge} edge, less than the ${MARGIN.toFixed(1)} pt margin`);
        }
    });
}

// Every word dark enough for a black-and-white printer, and no background laid down.
function assertInk(pages) {
    pages.forEach((page, n) => {
        for (const word of page.lines.flatMap(l => l.words)) {
            const { darkest } = inkIn(page.image, word);
            assert.ok(darkest <= DARK_ENOUGH, `page ${n + 1}: "${word.text}" prints no darker than grey ${darkest}`);
        }
        const step = 0.5;
        for (let y = 0; y < page.height; y += step) {
            const { tint } = inkIn(page.image, { xMin: 0, yMin: y, xMax: page.width, yMax: y + step });
            assert.ok(tint <= TINTED_ROW, `page ${n + 1}: a grey background ${Math.round(y)} pt from the top`);
        }
    });
}

// Marks one answer of every question, the last left blank where there are
// more; a later round marks the next answer, so the marks printed are the
// last check's.
async function markAndCheck(s, count, checks) {
    for (let round = 0; round < checks; round++) {
        const marked = count > 1 ? count - 1 : count;
        for (let q = 0; q < marked; q++)
            await s.click(`R${q}${((q + round) % 3) + 1}`);
        await s.press('anyCheck', 'accept', 2);
    }
}

// ctx: { engine, session(), url(name) }
export function printCases(ctx) {
    for (const name of ALL_PAGES) {
        for (const paper of PAPERS) {
            for (const state of STATES) {
                it(`${name}.htm printed on ${paper.paper} ${state.state}`, CASE_TIMEOUT, async () => {
                    const s = ctx.session();
                    await s.load(ctx.url(name));
                    const count = await s.evaluate(() => document.querySelectorAll('ol > li').length);
                    await markAndCheck(s, count, state.checks);
                    assert.deepEqual(await s.errors(), [], 'script errors');
                    const sheet = await s.evaluate(readSheet);
                    // Backgrounds printed, as a browser prints them with its
                    // option for them on: the page itself must leave them out.
                    const pages = readPrinted(await s.pdf({ format: paper.paper, printBackground: true }));
                    console.log(`# ${ctx.engine}: ${name}.htm on ${paper.paper} ${state.state}: ${pages.length} page(s)`);
                    const flats = flatPages(pages);
                    const lines = pages.flatMap(p => p.lines);
                    assertPaper(pages, paper);
                    assertMargins(pages);
                    assertNameLines(pages, sheet.title);
                    assertTexts(flats, lines, state, sheet);
                    assertQuestions(pages, flats, sheet, state.checks > 0);
                    if (state.checks > 0)
                        assertLog(lines, sheet, state.checks);
                    assertInk(pages);
                });
            }
        }
    }
}

// The page without a key on paper: the same test to fill in by hand before
// the answers are handed in, and after it the marks and when they were
// handed in, with nothing of how right they are.
const KEYLESS_SCREEN_ONLY = [
    'Тестирование требует разрешения запуска активного содержимого страницы:',
    '- Пометьте точкой ответ, который вы считаете правильным.',
    '- После прохождения теста нажмите кнопку «Сдать ответы». Результат сообщит учитель.',
    'Отправить результат учителю',
    'Текст для учителя',
    'Вопроник: ответы на контрольную',
];
const CORRECTNESS = ['Правильно', 'неверен', 'Правильных', 'Результат ответа:'];
const HANDED_IN = /^Ответы сданы \d\d\.\d\d\.\d{4} \d\d:\d\d\. Результат сообщит учитель\.$/;
const KEYLESS_STATES = [
    { state: 'before the hand-in', handedIn: false, shown: PANEL, hidden: [...KEYLESS_SCREEN_ONLY, ...CORRECTNESS, LOG_CAPTION, 'Ответы сданы'] },
    { state: 'after the hand-in', handedIn: true, shown: [...PANEL, LOG_CAPTION], hidden: [...KEYLESS_SCREEN_ONLY, ...CORRECTNESS] },
];

// ctx: { engine, session(), url(name) }
export function printKeylessCases(ctx) {
    const name = 'ten (контрольная)';
    for (const paper of PAPERS) {
        for (const state of KEYLESS_STATES) {
            it(`${name}.htm printed on ${paper.paper} ${state.state}`, CASE_TIMEOUT, async () => {
                const s = ctx.session();
                await s.load(ctx.url(name));
                if (state.handedIn) {
                    for (let q = 0; q < 9; q++)
                        await s.click(`R${q}${(q % 3) + 1}`);
                    await s.press('handIn', 'accept', 1);
                }
                assert.deepEqual(await s.errors(), [], 'script errors');
                const sheet = await s.evaluate(readSheet);
                const pages = readPrinted(await s.pdf({ format: paper.paper, printBackground: true }));
                console.log(`# ${ctx.engine}: ${name}.htm on ${paper.paper} ${state.state}: ${pages.length} page(s)`);
                const flats = flatPages(pages);
                const lines = pages.flatMap(p => p.lines);
                assertPaper(pages, paper);
                assertMargins(pages);
                assertNameLines(pages, sheet.title);
                assertTexts(flats, lines, state, sheet, 'Сдать ответы');
                // Numbered as they stand, in this load's order.
                assertQuestions(pages, flats, sheet, false);
                if (state.handedIn) {
                    const caption = lines.findIndex(l => flat(l.text) === flat(LOG_CAPTION));
                    assert.ok(caption >= 0, `"${LOG_CAPTION}" has no line of its own`);
                    const printed = lines.slice(caption + 1).map(l => l.text.replace(/\s+/g, ' ').trim());
                    assert.equal(printed.length, 1, `after "${LOG_CAPTION}": ${JSON.stringify(printed)}`);
                    assert.match(printed[0], HANDED_IN);
                    assert.equal(printed[0], sheet.log, 'the note as printed');
                }
                assertInk(pages);
            });
        }
    }
}
