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

import { message } from './lib/messages.mjs';
import { pagesFolder, readPage as readWrittenPage } from './lib/pagescript.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const require = createRequire(import.meta.url);
const { readPaperLine, readPaperLines } = require(path.join(root, 'results/paperlines.js'));
const { readVariantsDocument } = require(path.join(root, 'results/variantsreader.js'));
const { paperResult } = require(path.join(root, 'results/paperanswers.js'));
const { findResults, readPage } = require(path.join(root, 'results/resultparser.js'));
const { variantsOf, LETTERS } = require(path.join(root, 'results/variants.js'));
const { pickPage } = require(path.join(root, 'results/pagelist.js'));
const { paperNote, paperResults } = require(path.join(root, 'results/paperresults.js'));
const { classTable, countedRows } = require(path.join(root, 'results/scoring.js'));
const { markRows, DEFAULT_THRESHOLDS } = require(path.join(root, 'results/marks.js'));
const { itemAnalysis } = require(path.join(root, 'results/analysis.js'));
const { cellsOf } = require(path.join(root, 'results/tableexport.js'));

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

// The files of one generation as the results page takes them when picked:
// the page, and the variants document with its questions' texts as shown.
function pickedPage(name) {
    const page = readWrittenPage(name);
    return { ...readPage(fileText(`${name}.htm`), page.title),
             questions: Array.from({ length: page.questionCount }, (_, q) => `Вопрос ${q + 1}`) };
}

function documentRead(name) {
    return readVariantsDocument(fileText(`${name} (варианты).htm`), readWrittenPage(name).title);
}

function pickedDocument(name) {
    const read = documentRead(name);
    return { ...read, questions: read.questions.map(question => shownText(question.text)) };
}

// The letters a student marks on a sheet of this variant by a plan in the
// sheet's order: R the right answer, W the one after it, '-' none; the
// right one found by the answers' texts.
function lettersFor(document, variant, plan) {
    return sheetOf(document, variant).map((answers, n) => {
        const right = answers.findIndex(text => text.startsWith('Правильный ответ'));
        return { R: LETTERS[right], W: LETTERS[(right + 1) % 3], '-': '-' }[plan[n]];
    }).join('');
}

describe('paper: a variants document picked', () => {
    const PAGE_NOTE = 'ten.htm: «Проверка знаний: 10 вопросов», вопросов: 10, страница ';
    const DOCUMENT_NOTE = 'ten (варианты).htm: варианты теста «Проверка знаний: 10 вопросов», вопросов: 10, страница ';

    it('stands for its test alone, and joins the page of its generation picked before or after it', () => {
        for (const order of [['document'], ['page', 'document'], ['document', 'page']]) {
            const pages = [];
            const notes = order.map(kind => (kind === 'page' ? pickPage(pages, pickedPage('ten'), 'ten.htm')
                : pickPage(pages, pickedDocument('ten'), 'ten (варианты).htm')));
            const { pageId, key } = pickedPage('ten');
            assert.deepEqual(notes, order.map(kind => ({ text: (kind === 'page' ? PAGE_NOTE : DOCUMENT_NOTE) + pageId,
                                                         error: false })), order.join(', '));
            assert.equal(pages.length, 1, `${order.join(', ')}: one test`);
            assert.deepEqual([pages[0].key, pages[0].questions[9], pages[0].variants.length], [key, 'Вопрос 10', 8]);
            assert.deepEqual(pages[0].variants, variantsOf(key, pickedDocument('ten').seed));
        }
    });

    it('is listed once when picked twice, and refuses a document or page whose key differs', () => {
        const pages = [];
        pickPage(pages, pickedPage('ten'), 'ten.htm');
        pickPage(pages, pickedDocument('ten'), 'ten (варианты).htm');
        assert.deepEqual(pickPage(pages, pickedDocument('ten'), 'копия (варианты).htm'),
                         { text: 'копия (варианты).htm: этот документ вариантов уже выбран', error: false });
        // Two generations that show the same texts in the same places share
        // the identifier, not the key.
        const otherKey = { ...pickedDocument('ten'), key: pickedDocument('ten').key.map(place => (place % 3) + 1) };
        const fresh = [];
        pickPage(fresh, pickedPage('ten'), 'ten.htm');
        assert.deepEqual(pickPage(fresh, otherKey, 'другая (варианты).htm'), {
            text: 'другая (варианты).htm: ключ этого документа вариантов не совпадает с ключом страницы ten.htm: ' +
                  'выберите документ вариантов той же генерации', error: true });
        assert.equal(fresh[0].variants, undefined, 'the refused document joined the page');
        const first = [];
        pickPage(first, otherKey, 'другая (варианты).htm');
        assert.deepEqual(pickPage(first, pickedPage('ten'), 'ten.htm'), {
            text: 'ten.htm: ключ этой страницы не совпадает с ключом документа вариантов другая (варианты).htm: ' +
                  'выберите страницу той же генерации', error: true });
        assert.deepEqual(first.map(page => page.key), [otherKey.key]);
    });
});

// Cells of the table, as the page draws them, for typed lines and pasted messages.
function tableCells(typed, pages, pasted = '') {
    const rows = classTable(findResults(pasted).concat(paperResults(typed, pages)), pages);
    markRows(rows, DEFAULT_THRESHOLDS);
    return { rows, cells: rows.map(cellsOf) };
}

describe('paper: typed sheets in the class table', () => {
    const document = documentRead('ten');
    const [, , third] = variantsOf(document.key, document.seed);
    const pages = [];
    pickPage(pages, pickedPage('ten'), 'ten.htm');
    pickPage(pages, pickedDocument('ten'), 'ten (варианты).htm');
    const { pageId } = pages[0];
    const IVANOVA = `В3 Иванова Мария, 7Б: ${lettersFor(document, third, 'RRWRRRRWRR')}`;

    it('scores each sheet by its variant, marks it, and says in the row what keeps a line from being scored', () => {
        const latin = lettersFor(document, variantsOf(document.key, document.seed)[0], 'RRRRRRRRR-')
            .replace(/А/g, 'a').replace(/Б/g, 'b').replace(/В/g, 'v');
        const typed = [
            IVANOVA,
            `b1 Petrova Anna, 7 «Б»: ${latin}`,
            'В9 Сидоров Олег, 7Б: АБВАБВАБВА',
            'В2 Кузнецов Илья, 7Б: АБВ',
            'В2 Кузнецов Илья 7Б АБВАБВАБВА',
            // The first sheet typed again, in Latin letters and spaced out.
            IVANOVA.replace('В3', 'V3').replace(/:.*/, letters => ` ${letters.replace(/А/g, 'A').replace(/Б/g, 'B')
                .replace(/В/g, 'V').split('').join(' ')}`),
            '',
        ].join('\n');
        const { cells } = tableCells(typed, pages);
        assert.deepEqual(cells, [
            ['Иванова Мария', '7Б', '8 из 10', '80', '4', '', 'бумага, вариант 3', ''],
            ['Petrova Anna', '7Б', '9 из 10', '90', '5', '', 'бумага, вариант 1', ''],
            ['Сидоров Олег', '7Б', '', '', '', '', 'бумага, вариант 9',
             'вариант 9 больше числа вариантов документа (8): не засчитано'],
            ['Кузнецов Илья', '7Б', '', '', '', '', 'бумага, вариант 2',
             'букв в строке 3, а вопросов в тесте 10: не засчитано'],
            ['', '', '', '', '', '', 'бумага', 'строка не прочитана: В2 Кузнецов Илья 7Б АБВАБВАБВА'],
        ]);
    });

    it('analyses a sheet under the test\'s own questions, beside the online results', () => {
        // Ivanova's wrong letters are at the sheet's questions 3 and 8.
        const wrongOnPage = [third.questions[2].question, third.questions[7].question];
        assert.notDeepEqual(wrongOnPage, [2, 7], 'variant 3 keeps the page\'s order');
        const online = `Вопроник: ответы на контрольную «Проверка знаний: 10 вопросов»\nУченик: Петров Пётр\nКласс: 7Б\n` +
            `Сдано: 26.12.2026 14:03 (UTC+03:00)\nОтветы: ${pages[0].key.join('-')} · страница ${pageId}`;
        const { rows, cells } = tableCells(IVANOVA, pages, online);
        assert.deepEqual(cells.map(row => [row[0], row[2], row[6]]),
                         [['Иванова Мария', '8 из 10', 'бумага, вариант 3'], ['Петров Пётр', '10 из 10', 'контрольная']]);
        const analysis = itemAnalysis(countedRows(rows, pages[0]), pages[0]);
        assert.deepEqual(analysis.questions.map(question => question.right),
                         pages[0].key.map((_, q) => (wrongOnPage.includes(q) ? 1 : 2)));
        // The wrong letter is the answer after the right one on the sheet.
        for (const q of wrongOnPage) {
            const shown = third.questions.find(item => item.question === q);
            const chosen = shown.places[(shown.right + 1) % 3];
            assert.equal(analysis.questions[q].chosen[chosen - 1], 1, `question ${q + 1}: the wrong answer chosen`);
        }
        assert.deepEqual(analysis.questions.map(question => question.text), pages[0].questions);
    });

    it('counts one graded result a student: a sheet and a контрольная sent of the same student', () => {
        const online = `Вопроник: ответы на контрольную «Проверка знаний: 10 вопросов»\nУченик: иванова мария\n` +
            `Класс: 7 «Б»\nСдано: 26.12.2026 14:03 (UTC+03:00)\nОтветы: ${pages[0].key.join('-')} · страница ${pageId}`;
        const { rows, cells } = tableCells(IVANOVA, pages, online);
        assert.deepEqual(cells.map(row => [row[0], row[2], row[7]]), [
            ['иванова мария', '10 из 10', 'у этого ученика несколько разных результатов'],
            ['Иванова Мария', '8 из 10', 'у этого ученика несколько разных результатов; не входит в итоги: ' +
                                         'засчитан более ранний результат этого ученика'],
        ]);
        assert.equal(countedRows(rows, pages[0]).length, 1);
        // A practice result of the same student is apart.
        const practice = message({ title: 'Проверка знаний: 10 вопросов', name: 'Иванова Мария', className: '7Б',
                                   answers: pages[0].key.join('-'), result: '10 из 10 (100 %)', wrong: 'нет', pageId });
        assert.deepEqual(tableCells(IVANOVA, pages, practice).cells.map(row => row[7]), ['', '']);
    });

    it('scores no line without one variants document, and says what to pick', () => {
        const lone = [];
        pickPage(lone, pickedPage('ten'), 'ten.htm');
        const two = [];
        pickPage(two, pickedDocument('ten'), 'ten (варианты).htm');
        pickPage(two, pickedDocument('three'), 'three (варианты).htm');
        for (const [what, picked, remark, note] of [
            ['the page alone', lone, 'документ вариантов не выбран: не засчитано',
             'Строки засчитываются по документу вариантов «название (варианты).htm»: выберите его в пункте 1, как ' +
             'страницу теста.'],
            ['two documents', two, 'выбрано несколько документов вариантов, а строка не говорит, к какому она: не засчитано',
             'Выбрано несколько документов вариантов: строки не засчитываются, потому что не говорят, к какому из них ' +
             'относятся. Для бумажных ответов выберите один документ вариантов.'],
        ]) {
            assert.deepEqual(tableCells(`${IVANOVA}\nне строка`, picked).cells, [
                ['Иванова Мария', '7Б', '', '', '', '', 'бумага, вариант 3', remark],
                ['', '', '', '', '', '', 'бумага', 'строка не прочитана: не строка'],
            ], what);
            assert.equal(paperNote(picked), note, what);
        }
        assert.equal(paperNote(pages), `Строки засчитываются по вариантам теста «Проверка знаний: 10 вопросов» ` +
                                       `(страница ${pageId}, файл ten (варианты).htm).`);
    });
});
