// Paper answers in node: the lines a teacher types from the sheets
// (results/paperlines.js), a variants document read from its file
// (results/variantsreader.js), and a sheet's letters put back into the
// ordinary page's places (results/paperanswers.js). The round trip goes
// through the answers' texts, not through a key both sides read: a sheet
// laid out from the document's items, marked by a student who knows all but
// two answers, scores on the ordinary page of the same generation as those
// texts say.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { pagesFolder, readPage as readWrittenPage } from './lib/pagescript.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const require = createRequire(import.meta.url);
const { readPaperLine, readPaperLines } = require(path.join(root, 'results/paperlines.js'));
const { readVariantsDocument } = require(path.join(root, 'results/variantsreader.js'));
const { paperResult } = require(path.join(root, 'results/paperanswers.js'));
const { readPage } = require(path.join(root, 'results/resultparser.js'));
const { variantsOf, LETTERS } = require(path.join(root, 'results/variants.js'));

// A file as the results page reads a picked one: windows-1251.
function fileText(name) {
    return new TextDecoder('windows-1251').decode(readFileSync(path.join(pagesFolder(), name)));
}

// The text of an item's markup, as pagescript.mjs reads a page's labels.
function shownText(markup) {
    return markup.replace(/<[^<>]*>/g, '')
        .replace(/&#(\d+);/g, (_, code) => String.fromCodePoint(Number(code)))
        .replace(/&nbsp;/g, '\u00a0').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
}

// read: what the reader gives, less the text it keeps; null: does not read.
const LINES = [
    { typed: 'В2 Иванова Мария, 7Б: АБВВА-БАВБ',
      read: { variant: 2, name: 'Иванова Мария', className: '7Б', letters: [1, 2, 3, 3, 1, 0, 2, 1, 3, 2] } },
    { typed: 'B3 Petrova Anna, 7A: abvVA0-BAV',
      read: { variant: 3, name: 'Petrova Anna', className: '7A', letters: [1, 2, 3, 3, 1, 0, 0, 2, 1, 3] } },
    { typed: 'v1 Сидоров Пётр, 10 «Б» (профильный): ббаа',
      read: { variant: 1, name: 'Сидоров Пётр', className: '10 «Б» (профильный)', letters: [2, 2, 1, 1] } },
    { typed: 'в4 Ёлкина Юля, 7б: а б в',
      read: { variant: 4, name: 'Ёлкина Юля', className: '7б', letters: [1, 2, 3] } },
    { typed: '  В 12   Петров   Иван ,  7 Б :  А Б-В 0  ',
      read: { variant: 12, name: 'Петров Иван', className: '7 Б', letters: [1, 2, 0, 3, 0] } },
    { typed: 'В2Кузнецов Илья,7Б:АБВ',
      read: { variant: 2, name: 'Кузнецов Илья', className: '7Б', letters: [1, 2, 3] } },
    { typed: 'В02 Смирнова Ольга, 7Б, профиль: ВВВ',
      read: { variant: 2, name: 'Смирнова Ольга', className: '7Б, профиль', letters: [3, 3, 3] } },
    // A dash a word processor made of "-".
    { typed: 'В2 Иванова Мария, 7Б: А–Б—В',
      read: { variant: 2, name: 'Иванова Мария', className: '7Б', letters: [1, 0, 2, 0, 3] } },
    // Read, and then not scored: the variant or the letters are missing.
    { typed: 'Васильев Глеб, 7Б: АБВ',
      read: { variant: null, name: 'Васильев Глеб', className: '7Б', letters: [1, 2, 3] } },
    { typed: 'В2 Васильев Глеб: АБВ',
      read: { variant: 2, name: 'Васильев Глеб', className: '', letters: [1, 2, 3] } },
    { typed: 'В2 Иванова Мария, 7Б:', read: { variant: 2, name: 'Иванова Мария', className: '7Б', letters: [] } },
    { typed: 'В2 Иванова Мария 7Б АБВ', read: null },
    { typed: 'В2 Иванова Мария, 7Б: АБГ', read: null },
    { typed: 'В2 Иванова Мария, 7Б: А1В', read: null },
    { typed: 'В2 Иванова Мария, 7Б: А:Б', read: null },
    { typed: 'В2 Иванова Мария, 7Б: 1 2 3', read: null },
];

describe('paper: typed lines', () => {
    for (const { typed, read } of LINES) {
        it(read ? `reads ${JSON.stringify(typed)}` : `keeps ${JSON.stringify(typed)}, which does not read`, () => {
            const line = readPaperLine(typed);
            const text = typed.replace(/\s+/g, ' ').trim();
            if (read)
                assert.deepEqual(line, { broken: false, ...read, text });
            else
                assert.deepEqual(line, { broken: true, text, remark: `строка не прочитана: ${text}` });
        });
    }

    it('reads a typed list line by line, any line ends, empty lines left out', () => {
        const lines = readPaperLines('В1 Иванова Мария, 7Б: АБВ\r\n\r\n   \nВ2 Петров Пётр, 7Б: ВБА\rчто-то не то\n');
        assert.deepEqual(lines.map(line => line.broken ? line.remark : `${line.variant} ${line.name}`),
                         ['1 Иванова Мария', '2 Петров Пётр', 'строка не прочитана: что-то не то']);
    });
});

const DOCUMENTS = ['one', 'three', 'ten', 'pictures', 'hostile', 'teacher'];

describe('paper: a variants document read from its file', () => {
    for (const name of DOCUMENTS) {
        it(`reads ${name} (варианты).htm as its page holds the test`, () => {
            const page = readWrittenPage(name);
            const read = readVariantsDocument(fileText(`${name} (варианты).htm`), page.title);
            const ordinary = readPage(fileText(`${name}.htm`), page.title);
            assert.equal(read.error, undefined, 'a variants document');
            assert.deepEqual([read.title, read.count, read.key, read.pageId],
                             [ordinary.title, ordinary.count, ordinary.key, ordinary.pageId]);
            assert.ok(Number.isInteger(read.seed) && read.seed >= 0 && read.seed < 2 ** 32, `seed ${read.seed}`);
            read.questions.forEach((question, q) => {
                assert.equal(question.answers.length, 3, `question ${q + 1}: three answers`);
                question.answers.forEach((answer, r) =>
                    assert.equal(shownText(answer), page.labels[`R${q}${r + 1}`], `question ${q + 1}, answer ${r + 1}`));
            });
        });
    }

    it('tells a variants document from a test page', () => {
        assert.deepEqual(readVariantsDocument(fileText('ten.htm'), 'x'), { error: 'not-a-variants-document' });
        assert.deepEqual(readPage(fileText('ten (варианты).htm'), 'x'), { error: 'not-a-test' });
    });

    const TEN = fileText('ten (варианты).htm');
    const DAMAGED = [
        { damage: 'an answer line gone', source: TEN.replace(/^<div class=answer>.*\r\n/m, '') },
        { damage: 'a question more than its key', source: TEN.replace(/data-key="([\d,]*),\d"/, 'data-key="$1"') },
        { damage: 'a place of the key outside 1 to 3', source: TEN.replace(/data-key="\d/, 'data-key="4') },
        { damage: 'a seed past 32 bits', source: TEN.replace(/data-seed="\d+"/, 'data-seed="4294967296"') },
        { damage: 'the identifier cut short', source: TEN.replace(/data-page-id="([0-9a-f]{7})[0-9a-f]"/, 'data-page-id="$1"') },
        { damage: 'the template cut off', source: TEN.slice(0, TEN.indexOf('<template')) },
    ];
    for (const { damage, source } of DAMAGED) {
        it(`refuses a document with ${damage}`, () => {
            assert.notEqual(source, TEN, 'the damage took');
            assert.deepEqual(readVariantsDocument(source, 'x'), { error: 'not-a-variants-document' });
        });
    }
});

// The sheet of one variant as printed from the document: in its order the
// questions, each with its answers' texts under «А», «Б», «В».
function sheetOf(document, variant) {
    return variant.questions.map(shown =>
        shown.places.map(place => shownText(document.questions[shown.question].answers[place - 1])));
}

describe('paper: sheets put back into the page', () => {
    const page = readWrittenPage('ten');
    const document = readVariantsDocument(fileText('ten (варианты).htm'), page.title);
    const variants = variantsOf(document.key, document.seed);
    const WRONG_AT = [2, 7];

    for (const variant of variants) {
        it(`scores a sheet of variant ${variant.number} by the page's answers`, () => {
            const sheet = sheetOf(document, variant);
            // The right answer's letter on this sheet, but a wrong one at two
            // questions and none at a third.
            const letters = sheet.map((answers, n) => {
                const right = answers.findIndex(text => text.startsWith('Правильный ответ'));
                if (n === 5)
                    return '-';
                return LETTERS[WRONG_AT.includes(n) ? (right + 1) % 3 : right];
            }).join('');
            const line = readPaperLine(`В${variant.number} Иванова Мария, 7Б: ${letters}`);
            const result = paperResult(line, document, variants);
            assert.equal(result.remark, undefined);
            assert.deepEqual([result.title, result.pageId, result.variant], [page.title, document.pageId, variant.number]);
            const marked = result.answers.map((answer, q) =>
                answer === 0 ? 'none' : page.labels[`R${q}${answer}`].split(' ')[0]);
            const expected = Array(10).fill('Правильный');
            for (const n of WRONG_AT)
                expected[variant.questions[n].question] = 'Неверный';
            expected[variant.questions[5].question] = 'none';
            assert.deepEqual(marked, expected);
        });
    }

    const REFUSED = [
        { typed: 'Иванова Мария, 7Б: АБВАБВАБВА', remark: 'вариант не указан: не засчитано' },
        { typed: 'В0 Иванова Мария, 7Б: АБВАБВАБВА', remark: 'вариант 0 неизвестен: не засчитано' },
        { typed: 'В9 Иванова Мария, 7Б: АБВАБВАБВА',
          remark: 'вариант 9 больше числа вариантов документа (8): не засчитано' },
        { typed: 'В2 Иванова Мария, 7Б: АБВАБВАБВ', remark: 'букв в строке 9, а вопросов в тесте 10: не засчитано' },
        { typed: 'В2 Иванова Мария, 7Б: АБВАБВАБВАБ', remark: 'букв в строке 11, а вопросов в тесте 10: не засчитано' },
        { typed: 'В2 Иванова Мария 7Б АБВАБВАБВА', remark: 'строка не прочитана: В2 Иванова Мария 7Б АБВАБВАБВА' },
    ];
    for (const { typed, remark } of REFUSED) {
        it(`says why ${JSON.stringify(typed)} is not scored`, () => {
            const result = paperResult(readPaperLine(typed), document, variants);
            assert.equal(result.remark, remark);
            assert.equal(result.answers, undefined);
            assert.equal(result.text, typed);
        });
    }
});
