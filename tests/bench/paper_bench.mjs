// Benchmarks of the test on paper, each against a baseline measured beside
// it in alternating rounds; the median round of each side counts.
//   - The variants document drawing 8 variants of a 10-question example in
//     headless Chromium, from the count typed to the sheets laid out, against
//     the same sheets' markup set into the document and laid out.
//   - 30 typed sheet lines read, put back into the page's places and scored,
//     against 30 result messages read from a paste; and the same lines made
//     into the class table, marked and analysed, as the results page does.
//   - The results page in headless Chromium with the example's page and
//     variants document picked: the 30 lines typed (the field's text set and
//     its input event) to the table and analysis drawn, the next frame
//     painted, against the same text put into a bare field.
//
//   node tests/bench/paper_bench.mjs PAGES_FOLDER   (written by write_test_pages with the examples)

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { load } from '../browser/lib/deps.mjs';
import { browserEnv, findProgram } from '../browser/lib/env.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const require = createRequire(import.meta.url);
const results = file => require(path.join(root, 'results', file));
const { variantsOf, keyLetters } = results('variants.js');
const { readVariantsDocument } = results('variantsreader.js');
const { readPaperLines } = results('paperlines.js');
const { paperResult } = results('paperanswers.js');
const { findResults, readPage } = results('resultparser.js');
const { pickPage } = results('pagelist.js');
const { paperResults } = results('paperresults.js');
const { classTable, countedRows } = results('scoring.js');
const { DEFAULT_THRESHOLDS, markRows } = results('marks.js');
const { itemAnalysis } = results('analysis.js');

const ROUNDS = 15;
const [folder] = process.argv.slice(2);
if (!folder) {
    console.error('usage: node tests/bench/paper_bench.mjs PAGES_FOLDER');
    process.exit(2);
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

function report(what, measured, baseline, against, target) {
    const [m, b] = [median(measured), median(baseline)];
    const met = m <= target ? 'met' : 'MISSED';
    console.log(`${what}: ${m.toFixed(3)} ms against ${b.toFixed(3)} ms (${against}): ` +
                `${(m / b).toFixed(2)}x; target <= ${target} ms: ${met}`);
}

// Runs in the document: the count set as typed, the sheets laid out.
function drawEight() {
    const field = document.getElementById('variantCount');
    field.value = '1';
    field.dispatchEvent(new Event('input'));
    void document.body.offsetHeight;
    const start = performance.now();
    field.value = '8';
    field.dispatchEvent(new Event('input'));
    void document.body.offsetHeight;
    return performance.now() - start;
}

// Runs in the document: the eight sheets' markup set and laid out.
function setMarkup(markup) {
    const sheets = document.getElementById('sheets');
    sheets.replaceChildren();
    void document.body.offsetHeight;
    const start = performance.now();
    sheets.innerHTML = markup;
    void document.body.offsetHeight;
    return performance.now() - start;
}

async function layoutBench() {
    const { default: puppeteer } = await load('puppeteer-core');
    const executablePath = findProgram('VOPRONIK_CHROMIUM', ['chromium', 'chromium-browser', 'google-chrome'],
                                       'apt-get install chromium');
    const args = ['--headless', '--disable-gpu', '--no-first-run', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];
    const browser = await puppeteer.launch({ executablePath, headless: true, args, env: browserEnv() });
    try {
        const page = await browser.newPage();
        await page.goto(pathToFileURL(path.join(folder, 'example1 (варианты).htm')).href, { waitUntil: 'load' });
        await page.evaluate(drawEight);
        const markup = await page.evaluate(() => document.getElementById('sheets').innerHTML);
        const measured = [];
        const baseline = [];
        for (let round = 0; round < ROUNDS; round++) {
            measured.push(await page.evaluate(drawEight));
            baseline.push(await page.evaluate(setMarkup, markup));
        }
        report('8 variants of 10 questions laid out', measured, baseline, 'the same sheets as markup', 50);
    } finally {
        await browser.close();
    }
}

// A class of 30: each a sheet of a variant, a wrong letter or none at a
// few questions, typed as the teacher types them.
function typedLines(variants) {
    return Array.from({ length: 30 }, (_, n) => {
        const variant = variants[n % 4];
        const letters = keyLetters(variant).map((letter, q) => (q === n % 10 ? '-' : letter)).join('');
        return `В${variant.number} Ученик ${n + 1}, 7Б: ${letters}`;
    }).join('\n');
}

function resultMessages(document) {
    return Array.from({ length: 30 }, (_, n) => [
        `Вопроник: результат теста «${document.title}»`, `Ученик: Ученик ${n + 1}`, 'Класс: 7Б',
        'Первая проверка: 26.12.2026 14:03 (UTC+03:00)', 'Результат: 9 из 10 (90 %)', 'Неверно: 3',
        'Проверок: 1', `Ответы: ${document.key.join('-')} · страница ${document.pageId}`,
    ].join('\n')).join('\n\n');
}

// Each round repeats the work until it has taken 50 ms, and counts the time of one.
function timeOne(work) {
    let times = 0;
    const start = performance.now();
    do {
        work();
        times++;
    } while (performance.now() - start < 50);
    return (performance.now() - start) / times;
}

function scoringBench() {
    const source = new TextDecoder('windows-1251').decode(readFileSync(path.join(folder, 'example1 (варианты).htm')));
    const document = readVariantsDocument(source, 'География России');
    const typed = typedLines(variantsOf(document.key, document.seed));
    const pasted = resultMessages(document);
    let right = 0;
    const scoreSheets = () => {
        const variants = variantsOf(document.key, document.seed);
        for (const line of readPaperLines(typed)) {
            const result = paperResult(line, document, variants);
            right += result.answers.filter((answer, q) => answer === document.key[q]).length;
        }
    };
    const readMessages = () => { right += findResults(pasted).length; };
    const measured = [];
    const baseline = [];
    for (let round = 0; round < ROUNDS; round++) {
        measured.push(timeOne(scoreSheets));
        baseline.push(timeOne(readMessages));
    }
    report('30 typed lines read and scored', measured, baseline, '30 result messages read', 20);

    // As the page takes them: the example's page and document picked, then
    // each input the lines as results, the class table, marks and analysis.
    const pageSource = new TextDecoder('windows-1251').decode(readFileSync(path.join(folder, 'example1.htm')));
    const pages = [];
    pickPage(pages, readPage(pageSource, 'География России'), 'example1.htm');
    pickPage(pages, { ...document, questions: document.questions.map(question => question.text) }, 'example1 (варианты).htm');
    const tableOfSheets = () => {
        const rows = classTable(paperResults(typed, pages), pages);
        markRows(rows, DEFAULT_THRESHOLDS);
        right += itemAnalysis(countedRows(rows, pages[0]), pages[0]).questions.length;
    };
    const tableOfMessages = () => {
        const rows = classTable(findResults(pasted), pages);
        markRows(rows, DEFAULT_THRESHOLDS);
        right += itemAnalysis(countedRows(rows, pages[0]), pages[0]).questions.length;
    };
    const sheets = [];
    const messages = [];
    for (let round = 0; round < ROUNDS; round++) {
        sheets.push(timeOne(tableOfSheets));
        messages.push(timeOne(tableOfMessages));
    }
    report('30 typed lines to the marked table and analysis', sheets, messages, '30 result messages so', 20);
    return { right, typed };
}

// Runs in the results page: one text into the field given, in ms to the
// frame after it.
async function typeInto(id, text) {
    const field = document.getElementById(id);
    const frame = () => new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, 0)));
    field.value = '';
    field.dispatchEvent(new Event('input', { bubbles: true }));
    await frame();
    const started = performance.now();
    field.value = text;
    field.dispatchEvent(new Event('input', { bubbles: true }));
    await frame();
    const ms = performance.now() - started;
    // Then the input event alone, the text already in the field, to the
    // table laid out: the page's own reading, scoring and drawing, no frame.
    const again = performance.now();
    field.dispatchEvent(new Event('input', { bubbles: true }));
    void document.body.offsetHeight;
    return { ms, own: performance.now() - again, rows: document.querySelectorAll('#results tbody tr').length };
}

async function resultsPageBench(typed) {
    const { default: puppeteer } = await load('puppeteer-core');
    const executablePath = findProgram('VOPRONIK_CHROMIUM', ['chromium', 'chromium-browser', 'google-chrome'],
                                       'apt-get install chromium');
    const args = ['--headless', '--disable-gpu', '--no-first-run', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];
    const browser = await puppeteer.launch({ executablePath, headless: true, args, env: browserEnv() });
    try {
        const page = await browser.newPage();
        await page.setViewport({ width: 1280, height: 800 });
        await page.goto(pathToFileURL(path.join(root, 'results/results.html')).href, { waitUntil: 'load' });
        const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#pageFiles')]);
        await chooser.accept(['example1.htm', 'example1 (варианты).htm'].map(name => path.join(folder, name)));
        await page.waitForFunction(() => document.querySelectorAll('#pageList li').length === 2);
        await page.evaluate(() => {
            const field = document.createElement('textarea');
            field.id = 'baseline';
            field.rows = 6;
            document.body.appendChild(field);
        });
        const measured = [];
        const own = [];
        const baseline = [];
        for (let round = 0; round <= ROUNDS; round++) {
            const shown = await page.evaluate(typeInto, 'paperLines', typed);
            const bare = await page.evaluate(typeInto, 'baseline', typed);
            if (shown.rows !== 30)
                throw new Error(`${shown.rows} rows for 30 typed lines`);
            if (round > 0) {
                measured.push(shown.ms);
                own.push(shown.own);
                baseline.push(bare.ms);
            }
        }
        report('30 typed lines to the table and analysis drawn, next frame (Chromium)', measured, baseline,
               'the lines into a bare field', 20);
        console.log(`  the input event alone, to the table laid out: ${median(own).toFixed(3)} ms`);
    } finally {
        await browser.close();
    }
}

const { typed } = scoringBench();
await layoutBench();
await resultsPageBench(typed);
