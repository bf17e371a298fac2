// The manual's pictures of the results page, in headless Chromium: the table
// of a class made from pasted messages (one changed by hand, one of another
// page, one the answers to a контрольная), a class's answers to a
// контрольная of five questions with the item analysis under the table, and
// the sheets of the geography example's variants typed in beside a message,
// with the example's page and variants document as write_test_pages writes
// them into PAGES (the variant sheets' picture shows the same document),
// under the names a generation gives them.
//   node scripts/screenshots-results.mjs TABLE.png ANALYSIS.png PAPER.png PAGES
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(repo, 'tests/browser/package.json'));
const puppeteer = require('puppeteer-core');
const { keyLetters, variantsOf } = require(path.join(repo, 'results/variants.js'));
const [tablePicture, analysisPicture, paperPicture, pagesFolder] = process.argv.slice(2);
if (!pagesFolder) {
    console.error('usage: node scripts/screenshots-results.mjs TABLE.png ANALYSIS.png PAPER.png PAGES');
    process.exit(2);
}
const results = path.join(repo, 'tests/data/results');

function message(name, time, answers, claimed, wrong, checks, pageId = '88b39899') {
    return ['Вопроник: результат теста «Ботаника и экология»', `Ученик: ${name}`, 'Класс: 7 «Б»',
            `Первая проверка: 26.12.2026 ${time} (UTC+03:00)`, `Результат: ${claimed}`, `Неверно: ${wrong}`,
            `Проверок: ${checks}`, `Ответы: ${answers} · страница ${pageId}`].join('\n');
}

function answers(title, name, className, time, given, pageId) {
    return [`Вопроник: ответы на контрольную «${title}»`, `Ученик: ${name}`, `Класс: ${className}`,
            `Сдано: 26.12.2026 ${time} (UTC+03:00)`, `Ответы: ${given} · страница ${pageId}`].join('\n');
}

// A chat as a messenger copies it: the sender and time above each message.
const tableChat = [
    ['Иванова Мария', '14:03', message('Иванова Мария', '14:03', '2-1-1', '2 из 3 (67 %)', '2', 3)],
    ['Петров Пётр', '14:05', message('Петров Пётр', '14:05', '1-3-1', '3 из 3 (100 %)', 'нет', 1)],
    ['Смирнова Анна', '14:06', message('Смирнова Анна', '14:06', '2-3-1', '3 из 3 (100 %)', 'нет', 1)],
    ['Кузнецов Илья', '14:06', answers('Ботаника и экология', 'Кузнецов Илья', '7Б', '14:06', '2-3-2', '88b39899')],
    ['Волкова Дарья', '14:08', message('Волкова Дарья', '14:08', '1-1-3', '3 из 3 (100 %)', 'нет', 1, '3fa0c2d1')],
].map(([name, time, text]) => `${name}, [26.12.2026 ${time}]\n${text}`).join('\n\n');

// Twelve students answer the контрольная of five.htm, whose key for question 3
// is wrong: the strong ones chose answer 1.
const CLASS = [
    ['Абрамова Алла', '1-2-1-1-2'], ['Белов Борис', '1-2-1-1-2'], ['Виноградова Вера', '1-2-1-1-2'],
    ['Григорьев Глеб', '1-2-1-1-2'], ['Дмитриева Дина', '1-2-3-1-1'], ['Ёлкин Егор', '1-1-1-1-2'],
    ['Жукова Жанна', '1-2-1-2-2'], ['Зайцев Захар', '1-2-1-1-1'], ['Ильина Ирина', '1-1-3-2-1'],
    ['Ковалёв Кирилл', '1-1-3-3-1'], ['Лебедева Лидия', '1-0-3-2-3'], ['Морозов Максим', '1-1-2-3-1'],
];
const analysisChat = CLASS.map(([name, given], i) =>
    `${name}, [26.12.2026 10:${String(10 + i)}]\n` +
    answers('Химия: пять вопросов', name, i % 4 ? '8 «В»' : '8в', `10:${String(10 + i)}`, given, '5c4e1a7b'))
    .join('\n\n');

// The sheets of four variants of the geography example as a teacher types
// them: two wrong letters, one answer left out, a line with a letter too
// few, and one that does not read; beside them one student's answers to
// the контрольная sent from the page without a key.
function paperInput(folder) {
    const files = [['example1.htm', 'География России.htm'], ['example1 (варианты).htm', 'География России (варианты).htm']]
        .map(([written, named]) => {
            copyFileSync(path.join(pagesFolder, written), path.join(folder, named));
            return path.join(folder, named);
        });
    const source = readFileSync(files[1], 'latin1');
    const [, pageId, seed, key] = /^<template id=test data-page-id="([0-9a-f]{8})" data-seed="(\d+)" data-key="([\d,]*)">\r$/m
        .exec(source);
    const variants = variantsOf(key.split(',').map(Number), Number(seed));
    const next = { А: 'Б', Б: 'В', В: 'А' };
    const sheet = (number, change = {}) => keyLetters(variants[number - 1])
        .map((letter, n) => (n in change ? change[n] ?? next[letter] : letter)).join('');
    const typed = [
        `В1 Абрамова Алла, 8 «А»: ${sheet(1)}`,
        `В2 Белов Борис, 8А: ${sheet(2, { 3: undefined, 6: undefined })}`,
        `В3 Виноградова Вера, 8 «А»: ${sheet(3, { 9: '-' })}`,
        `В4 Григорьев Глеб, 8 «А»: ${sheet(4, { 1: undefined }).toLowerCase()}`,
        `В2 Дмитриева Дина, 8 «А»: ${sheet(2).slice(1)}`,
        'Ёлкин Егор 8 «А» АБВАБВАБВА',
    ].join('\n');
    const chat = ['Жукова Жанна, [26.12.2026 10:12]', 'Вопроник: ответы на контрольную «География России»',
                  'Ученик: Жукова Жанна', 'Класс: 8 «А»', 'Сдано: 26.12.2026 10:11 (UTC+03:00)',
                  `Ответы: ${key.split(',').join('-')} · страница ${pageId}`].join('\n');
    return { files, typed, chat };
}

// The picture runs from the element from (else the section's top) to the
// bottom of the element to (else the section's).
async function picture(browser, file, pageFiles, chat, { from, to, typed } = {}) {
    const page = await browser.newPage();
    await page.setViewport({ width: 960, height: 800 });
    await page.goto(pathToFileURL(path.join(repo, 'results/results.html')).href, { waitUntil: 'load' });
    // The thresholds as they come, whatever an earlier run left.
    await page.evaluate(() => localStorage.clear());
    await page.reload({ waitUntil: 'load' });
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#pageFiles')]);
    await chooser.accept(pageFiles.map(name => (path.isAbsolute(name) ? name : path.join(results, name))));
    await page.waitForFunction(n => document.querySelectorAll('#pageList li').length === n, {}, pageFiles.length);
    await page.evaluate((text, lines) => {
        for (const [id, value] of [['pasted', text], ['paperLines', lines]]) {
            const field = document.getElementById(id);
            field.value = value;
            field.dispatchEvent(new Event('input'));
        }
    }, chat, typed ?? '');
    const section = await (await page.$('section[aria-labelledby="table-heading"]')).boundingBox();
    const start = from ? await (await page.$(from)).boundingBox() : section;
    const end = to ? await (await page.$(to)).boundingBox() : section;
    const margin = 8;
    await page.screenshot({ path: file, clip: { x: section.x - margin, y: start.y - margin, width: section.width + 2 * margin,
                                                height: end.y + end.height - start.y + 2 * margin } });
    console.log(`wrote ${path.relative(repo, file)}`);
    await page.close();
}

const args = process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
try {
    await picture(browser, tablePicture, ['botany.htm'], tableChat, { to: '#results' });
    await picture(browser, analysisPicture, ['five.htm'], analysisChat, { from: '.marks' });
    const folder = mkdtempSync(path.join(os.tmpdir(), 'vopronik-paper-'));
    try {
        const { files, typed, chat } = paperInput(folder);
        await picture(browser, paperPicture, files, chat, { from: '#paper-heading', to: '#results', typed });
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
} finally {
    await browser.close();
}
