// The results page's reading of pasted messages and test pages, its scoring
// and its exports, in node over tables of cases. The browser suites run the
// same scripts in the engines.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chat, message, submission } from './lib/messages.mjs';
import { pagesFolder, readPage as readWrittenPage } from './lib/pagescript.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const require = createRequire(import.meta.url);
const { findResults, readPage } = require(path.join(root, 'results/resultparser.js'));
const { decodePage, pageCharset } = require(path.join(root, 'results/pagefile.js'));
const { pickPage } = require(path.join(root, 'results/pagelist.js'));
const { classTable, countedRows, pageSummaries } = require(path.join(root, 'results/scoring.js'));
const { cellsOf, csv, tabSeparated, HEADERS } = require(path.join(root, 'results/tableexport.js'));
const { DEFAULT_THRESHOLDS, markRows } = require(path.join(root, 'results/marks.js'));

const FIXTURES = path.join(root, 'tests/data/results');
const fixture = name => readFileSync(path.join(FIXTURES, name), 'latin1');
const BOTANY = readPage(fixture('botany.htm'), 'Ботаника и экология');
const BOTANY_AGAIN = readPage(fixture('botany-again.htm'), 'Ботаника и экология');
const TEN = readPage(fixture('ten.htm'), 'Физика: «Сила» & работа');
const NONE = readPage(fixture('none.htm'), 'Пустой тест');
const TIME = '26.12.2026 14:03 (UTC+03:00)';

// The ten-question page's key is 1,2,3,1,2,3,1,2,3,1.
const TEN_STUDENTS = [
    ['Алексеев Антон', '1-2-3-1-2-3-1-2-3-1', '10 из 10 (100 %)', 'нет'],
    ['Борисова Вера', '1-2-3-1-2-3-1-2-3-2', '9 из 10 (90 %)', '10'],
    ['Васильев Глеб', '0-0-0-0-0-0-0-0-0-0', '0 из 10 (0 %)', '1, 2, 3, 4, 5, 6, 7, 8, 9, 10'],
    ['Григорьева Дина', '2-2-3-1-2-3-1-2-3-1', '9 из 10 (90 %)', '1'],
    ['Дмитриев Егор', '1-1-1-1-1-1-1-1-1-1', '4 из 10 (40 %)', '2, 3, 5, 6, 8, 9'],
    ['Егорова Жанна', '1-2-3-0-0-0-1-2-3-1', '7 из 10 (70 %)', '4, 5, 6'],
    ['Жуков Захар', '3-3-3-3-3-3-3-3-3-3', '3 из 10 (30 %)', '1, 2, 4, 5, 7, 8, 10'],
    ['Зайцева Ирина', '1-2-3-1-2-3-1-2-1-1', '9 из 10 (90 %)', '9'],
    ['Ильин Кирилл', '1-2-0-1-2-3-1-2-3-1', '9 из 10 (90 %)', '3'],
    ['Ковалёва Лидия', '2-3-1-2-3-1-2-3-1-2', '0 из 10 (0 %)', '1, 2, 3, 4, 5, 6, 7, 8, 9, 10'],
];
const tenMessages = TEN_STUDENTS.map(([name, answers, result, wrong]) => message({
    title: 'Физика: «Сила» & работа', name, className: '9 «А»', answers, result, wrong, checks: 1,
    pageId: '0a1b2c3d',
}));

const CHANGED = 'сообщение изменено вручную (в нём 3 из 3, 100 %): засчитан результат по ответам';
const REPEATED = 'у этого ученика несколько разных результатов';
const NOT_COUNTED = 'не входит в итоги: засчитан более ранний результат этого ученика';

// rows: [ученик, класс, результат, %, проверок, замечание] of the table.
const PASTES = [
    {
        name: 'one message',
        pasted: message(),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', '']],
    },
    {
        name: 'ten messages of a chat, sender and time lines between',
        pasted: chat(tenMessages),
        pages: [TEN],
        rows: TEN_STUDENTS.map(([name, , result]) =>
            [name, '9 «А»', result.replace(/ \(.*/, ''), result.replace(/.*\((\d+) %\)/, '$1'), '1', '']),
    },
    {
        name: 'wrapped by a mail program and quoted in a reply',
        pasted: '> Вопроник: результат теста «Ботаника и\n> экология»\n> Ученик: Иванова\n>  Мария\n' +
                '> Класс: 7 «Б»\n> Первая проверка: 26.12.2026\n> 14:03 (UTC+03:00)\n> Результат: 2 из 3\n' +
                '> (67 %)\n> Неверно: 2\n> > Проверок: 3\n> Ответы: 2-1-1 ·\n> страница 88b39899\n\nСпасибо, получил.',
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', '']],
    },
    {
        name: 'CR LF line ends, and lines joined by a messenger',
        pasted: message().replace(/\n/g, '\r\n') + '\r\n' +
                message({ name: 'Петров Пётр', answers: '2-3-1', result: '3 из 3 (100 %)', wrong: 'нет' })
                    .replace(/\n/g, ' '),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', ''],
               ['Петров Пётр', '7 «Б»', '3 из 3', '100', '3', '']],
    },
    {
        name: 'classes of a year in the order of their numbers, names alphabetical in each',
        pasted: chat([message({ name: 'Яковлев Ян', className: '10 «А»' }), message({ name: 'Белова Ева', className: '7 «Б»' }),
                      message({ name: 'Ёлкина Юля', className: '9 «А»' }), message({ name: 'Агеев Олег', className: '10 «А»' })]),
        pages: [BOTANY],
        rows: [['Белова Ева', '7 «Б»', '2 из 3', '67', '3', ''], ['Ёлкина Юля', '9 «А»', '2 из 3', '67', '3', ''],
               ['Агеев Олег', '10 «А»', '2 из 3', '67', '3', ''], ['Яковлев Ян', '10 «А»', '2 из 3', '67', '3', '']],
    },
    {
        name: 'a message edited to a higher score',
        pasted: message({ result: '3 из 3 (100 %)', wrong: 'нет' }),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', CHANGED]],
    },
    {
        name: 'a message whose wrong answers alone were edited away',
        pasted: message({ wrong: 'нет' }),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3',
                'сообщение изменено вручную (в нём неверно: нет): засчитан результат по ответам']],
    },
    {
        name: 'a result of another page of the same test',
        pasted: message({ pageId: '3fa0c2d1' }),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '', '', '3',
                'результат другой страницы этого теста (страница 3fa0c2d1 не выбрана): не засчитан']],
    },
    {
        name: 'a result of a test whose page is not picked',
        pasted: message(),
        pages: [TEN],
        rows: [['Иванова Мария', '7 «Б»', '', '', '3',
                'результат теста «Ботаника и экология» (страница 88b39899), страница которого не выбрана: не засчитан']],
    },
    {
        name: 'the same result twice, once sent again after more checks',
        pasted: chat([message({ checks: 1 }), message({ checks: 1 }), message({ checks: 4 })]),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '4', '']],
    },
    {
        name: 'two different results of one name, one from a reloaded page',
        pasted: chat([message(), message({ time: '26.12.2026 14:20 (UTC+03:00)', answers: '2-3-1',
                                           result: '3 из 3 (100 %)', wrong: 'нет', checks: 1 })]),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', REPEATED],
               ['Иванова Мария', '7 «Б»', '3 из 3', '100', '1', `${REPEATED}; ${NOT_COUNTED}`]],
    },
    {
        name: 'a test of 0 questions, and a name left empty',
        pasted: message({ title: 'Пустой тест', name: 'не указано', answers: '', result: '0 из 0 (0 %)',
                          wrong: 'нет', checks: 1, pageId: 'ffff0000' }),
        pages: [NONE],
        rows: [['не указано', '7 «Б»', '0 из 0', '0', '1', 'имя не указано']],
    },
    {
        name: 'garbage around, a cut-off result and a stray heading',
        pasted: 'Добрый день! Вот мой результат:\n' + message() + '\nА это Петя: Вопроник: результат теста «Ботаника\n' +
                'Ученик: Петров Пётр\nКласс: 7 «Б»\n(остальное не поместилось)\n' +
                message({ name: 'Сидоров Сергей', answers: '2-3-2', result: '2 из 3 (67 %)', wrong: '3' }) +
                '\nВопроник: результат теста «',
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', ''],
               ['Сидоров Сергей', '7 «Б»', '2 из 3', '67', '3', ''],
               ['Петров Пётр', '', '', '', '', 'результат неполный или повреждён: не прочитан'],
               ['', '', '', '', '', 'результат неполный или повреждён: не прочитан']],
    },
    {
        name: 'more answers than the page has questions',
        pasted: message({ answers: '2-1-1-3' }),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '', '', '3',
                'ответов в сообщении 4, а вопросов в тесте 3: сообщение повреждено, не засчитано']],
    },
    {
        // Each typed field stops at the next label: a lazy match would try
        // every pair of labels here and not end.
        name: 'a cut-off result followed by a long chat full of labels',
        pasted: 'Вопроник: результат теста «' + '» Ученик: x Класс: y\n'.repeat(20000),
        pages: [BOTANY],
        rows: [['x', '', '', '', '', 'результат неполный или повреждён: не прочитан']],
    },
    {
        name: 'nothing of a result at all',
        pasted: 'Здравствуйте! Результат пришлю завтра.\n> Вопроник: результат',
        pages: [BOTANY],
        rows: [],
    },
];

function tableOf(pasted, pages) {
    return classTable(findResults(pasted), pages).map(row => {
        const [name, className, result, percent, , , checks, remark] = cellsOf(row);
        return [name, className, result, percent, checks, remark];
    });
}

describe('results page: pasted texts', () => {
    for (const { name, pasted, pages, rows } of PASTES) {
        it(name, () => {
            assert.deepEqual(tableOf(pasted, pages), rows);
        });
    }

    it('keeps the time of the first check as the message gives it', () => {
        const [row] = classTable(findResults(message({ time: '01.02.2027 09:05 (UTC-05:30)' })), [BOTANY]);
        assert.equal(row.firstCheck, '01.02.2027 09:05 (UTC-05:30)');
    });

    // Each page is named once, in its summary, not in a remark on every row.
    it('scores each result against its own page when several are picked', () => {
        const pasted = chat([message({ answers: '2-3-1', result: '3 из 3 (100 %)', wrong: 'нет' }),
                             message({ name: 'Петров Пётр', answers: '1-1-3', result: '3 из 3 (100 %)', wrong: 'нет',
                                       pageId: '3fa0c2d1' })]);
        assert.deepEqual(tableOf(pasted, [BOTANY, BOTANY_AGAIN]), [
            ['Иванова Мария', '7 «Б»', '3 из 3', '100', '3', ''],
            ['Петров Пётр', '7 «Б»', '3 из 3', '100', '3', ''],
        ]);
        const rows = classTable(findResults(pasted), [BOTANY, BOTANY_AGAIN]);
        assert.deepEqual(rows.map(row => row.pageId), ['88b39899', '3fa0c2d1']);
        assert.deepEqual(pageSummaries(rows, [BOTANY, BOTANY_AGAIN]).map(s => [s.page.pageId, s.results]),
                         [['88b39899', 1], ['3fa0c2d1', 1]]);
    });
});

describe('results page: test pages', () => {
    const PAGES = [
        { file: 'botany.htm', page: { title: 'Ботаника и экология', count: 3, key: [2, 3, 1], pageId: '88b39899' } },
        { file: 'ten.htm', page: { title: 'Физика: «Сила» & работа', count: 10, key: [1, 2, 3, 1, 2, 3, 1, 2, 3, 1],
                                   pageId: '0a1b2c3d' } },
        { file: 'none.htm', page: { title: 'Пустой тест', count: 0, key: [], pageId: 'ffff0000' } },
        { file: 'older.htm', page: { error: 'no-page-id' } },
    ];
    for (const { file, page } of PAGES) {
        it(`reads ${file}`, () => {
            const title = page.title ?? '';
            assert.deepEqual(readPage(fixture(file), `\n${title}  \n`), page);
        });
    }

    // The pages write_test_pages wrote, read as the results page reads them:
    // the key is where each question's right answer stands. Pages of a
    // writer that puts no identifier in are refused.
    for (const [name, count] of Object.entries({ one: 1, three: 3, ten: 10 })) {
        it(`reads the generated ${name}.htm`, () => {
            const written = readWrittenPage(name);
            const source = readFileSync(path.join(pagesFolder(), `${name}.htm`), 'latin1');
            const key = Array.from({ length: count }, (_, q) =>
                [1, 2, 3].find(r => written.labels[`R${q}${r}`].startsWith('Правильный ответ')));
            const id = /^var pageId="([0-9a-f]{8})"\r$/m.exec(source);
            const title = `Проверка знаний: ${count} вопросов`;
            assert.deepEqual(readPage(source, title),
                             id ? { title, count, key, pageId: id[1] } : { error: 'no-page-id' });
        });
    }

    const NOT_TESTS = [
        ['an HTML page without a script', '<html><title>Я</title><body>Текст</body></html>'],
        ['a key shorter than the question count', fixture('botany.htm').replace('var k=[2,3,1]', 'var k=[2,3]')],
        ['a key digit no radio has', fixture('botany.htm').replace('var k=[2,3,1]', 'var k=[2,4,1]')],
    ];
    for (const [name, source] of NOT_TESTS) {
        it(`tells ${name} from a test page`, () => {
            assert.deepEqual(readPage(source, 'Я'), { error: 'not-a-test' });
        });
    }
});

describe('results page: summary', () => {
    it('counts right answers per question, and the mean and median', () => {
        const rows = classTable(findResults(chat(tenMessages)), [TEN]);
        const [summary] = pageSummaries(rows, [TEN]);
        assert.equal(summary.results, 10);
        // Right answers per question over the ten students above.
        assert.deepEqual(summary.rightPerQuestion, [6, 6, 6, 6, 5, 6, 7, 6, 6, 6]);
        assert.equal(summary.meanRight, 6);
        assert.equal(summary.medianRight, 8);
    });

    it('leaves results of other pages and changed messages as scored by the answers', () => {
        const pasted = chat([message({ result: '3 из 3 (100 %)', wrong: 'нет' }), message({ pageId: '3fa0c2d1' })]);
        const [summary] = pageSummaries(classTable(findResults(pasted), [BOTANY]), [BOTANY]);
        assert.deepEqual({ ...summary, page: null },
                         { page: null, results: 1, rightPerQuestion: [1, 0, 1], meanRight: 2, medianRight: 2 });
    });

    it('has nothing to average for a page without results', () => {
        assert.deepEqual(pageSummaries([], [BOTANY]), [{ page: BOTANY, results: 0 }]);
    });
});

describe('results page: exports', () => {
    const rows = classTable(findResults(chat([
        message({ name: 'Смирнов "Шпион"; агент', className: '7\u00a0«Б»' }),
        message({ name: '=HYPERLINK("http://example.invalid")', answers: '2-3-1', result: '3 из 3 (100 %)',
                  wrong: 'нет' }),
    ])), [BOTANY]);
    markRows(rows, DEFAULT_THRESHOLDS);

    it('writes CSV with a byte-order mark, semicolons, CR LF and RFC 4180 quotes', () => {
        assert.equal(csv(rows),
                     '\uFEFFУченик;Класс;Результат;%;Оценка;Первая проверка;Проверок;Замечание\r\n' +
                     '"\'=HYPERLINK(""http://example.invalid"")";7 «Б»;3 из 3;100;5;26.12.2026 14:03 (UTC+03:00);3;\r\n' +
                     '"Смирнов ""Шпион""; агент";7 «Б»;2 из 3;67;3;26.12.2026 14:03 (UTC+03:00);3;\r\n');
    });

    it('copies the table tab-separated, with the same cells', () => {
        const text = tabSeparated(rows);
        assert.ok(text.endsWith('\r\n'));
        assert.deepEqual(text.slice(0, -2).split('\r\n').map(line => line.split('\t')), [
            HEADERS,
            ['"\'=HYPERLINK(""http://example.invalid"")"', '7 «Б»', '3 из 3', '100', '5', '26.12.2026 14:03 (UTC+03:00)',
             '3', ''],
            ['"Смирнов ""Шпион""; агент"', '7 «Б»', '2 из 3', '67', '3', '26.12.2026 14:03 (UTC+03:00)', '3', ''],
        ]);
    });
});

// Every cell of the table, with the marks of the default thresholds (90, 70, 50).
function cellsTable(pasted, pages) {
    const rows = classTable(findResults(pasted), pages);
    markRows(rows, DEFAULT_THRESHOLDS);
    return rows.map(cellsOf);
}

const SUBMITTED = 'контрольная';
const BOTH_KINDS = [
    {
        name: 'answers to a контрольная, scored with the ordinary page of the same identifier',
        pasted: submission(),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, SUBMITTED, '']],
    },
    {
        name: 'a chat of both kinds, in register order',
        pasted: chat([message({ name: 'Петров Пётр', answers: '2-3-1', result: '3 из 3 (100 %)', wrong: 'нет' }),
                      submission({ name: 'Сидорова Анна', answers: '2-3-1', time: '26.12.2026 14:05 (UTC+03:00)' }),
                      submission()]),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, SUBMITTED, ''],
               ['Петров Пётр', '7 «Б»', '3 из 3', '100', '5', TIME, '3', ''],
               ['Сидорова Анна', '7 «Б»', '3 из 3', '100', '5', '26.12.2026 14:05 (UTC+03:00)', SUBMITTED, '']],
    },
    {
        name: 'answers quoted and wrapped by a mail program, line breaks lost, the identifier in capitals',
        pasted: '> Вопроник: ответы на контрольную «Ботаника и\n> экология»Ученик: Иванова\n>  Мария\n' +
                '> Класс: 7 «Б»Сдано: 26.12.2026\n> 14:03 (UTC+03:00)\n> > Ответы: 2-\n> 1-1 ·\n> страница 88B39899\n' +
                'Вопроник: результат теста «Ботаника и экология» Ученик: Петров Пётр Класс: 7 «Б» Первая проверка: ' +
                `${TIME} Результат: 3 из 3 (100 %) Неверно: нет Проверок: 1 Ответы: 2-3-1 · страница 88b39899`,
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, SUBMITTED, ''],
               ['Петров Пётр', '7 «Б»', '3 из 3', '100', '5', TIME, '1', '']],
    },
    {
        name: 'answers whose page is not picked',
        pasted: submission(),
        pages: [TEN],
        rows: [['Иванова Мария', '7 «Б»', '', '', '', TIME, SUBMITTED,
                'ответы на контрольную «Ботаника и экология» (страница 88b39899), страница теста которой не выбрана: ' +
                'не засчитаны']],
    },
    {
        name: 'answers of another page of the same test',
        pasted: submission({ pageId: '3fa0c2d1' }),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '', '', '', TIME, SUBMITTED,
                'ответы на контрольную по другой странице этого теста (страница 3fa0c2d1 не выбрана): не засчитаны']],
    },
    {
        name: 'answers cut short before a whole result, and answers with a damaged identifier',
        pasted: chat([submission().slice(0, -20), message(), submission({ name: 'Петров Пётр', pageId: '88b398990' })]),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, '3', ''],
               ['Иванова Мария', '', '', '', '', '', '', 'ответы на контрольную неполные или повреждены: не прочитаны'],
               ['Петров Пётр', '', '', '', '', '', '', 'ответы на контрольную неполные или повреждены: не прочитаны']],
    },
    {
        name: 'more answers than the page has questions',
        pasted: submission({ answers: '2-1-1-3' }),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '', '', '', TIME, SUBMITTED,
                'ответов в сообщении 4, а вопросов в тесте 3: сообщение повреждено, не засчитано']],
    },
    {
        name: 'the same answers sent twice',
        pasted: chat([submission(), submission()]),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, SUBMITTED, '']],
    },
    {
        name: 'a контрольная and a practice result of one student, each counted in its own right',
        pasted: chat([message({ answers: '2-3-1', result: '3 из 3 (100 %)', wrong: 'нет' }), submission()]),
        pages: [BOTANY],
        rows: [['Иванова Мария', '7 «Б»', '3 из 3', '100', '5', TIME, '3', ''],
               ['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, SUBMITTED, '']],
    },
    {
        // Each typed field stops at the next label, as in a result text.
        name: 'answers cut off before a long chat full of labels',
        pasted: 'Вопроник: ответы на контрольную «' + '» Ученик: x Класс: y Сдано: \n'.repeat(20000),
        pages: [BOTANY],
        rows: [['x', '', '', '', '', '', '', 'ответы на контрольную неполные или повреждены: не прочитаны']],
    },
];

describe('results page: answers to a контрольная beside result texts', () => {
    for (const { name, pasted, pages, rows } of BOTH_KINDS) {
        it(name, () => {
            assert.deepEqual(cellsTable(pasted, pages), rows);
        });
    }

    it('finds each message once, of either kind, in the order pasted', () => {
        const found = findResults(chat([submission(), message({ name: 'Петров Пётр' }),
                                        submission({ name: 'Сидорова Анна', answers: '0-0-3' })]));
        assert.deepEqual(found.map(r => [r.kind, r.broken, r.name, r.answers, r.pageId]), [
            ['submission', false, 'Иванова Мария', [2, 1, 1], '88b39899'],
            ['result', false, 'Петров Пётр', [2, 1, 1], '88b39899'],
            ['submission', false, 'Сидорова Анна', [0, 0, 3], '88b39899'],
        ]);
        assert.equal(found[0].submitted, TIME);
    });
});

// The faults a teacher met and the careless edits that slipped past the
// suite, each a row that fails when it comes back.
const REMARK_CHANGED = figures => `сообщение изменено вручную (в нём ${figures}): засчитан результат по ответам`;
const TEACHERS_FAULTS = [
    {
        name: '«Проверок: 0» cannot come from a checked page',
        pasted: message({ checks: 0 }),
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, '0', REMARK_CHANGED('проверок: 0')]],
    },
    {
        name: '«Проверок: 0» beside an edited score',
        pasted: message({ checks: 0, result: '3 из 3 (100 %)', wrong: 'нет' }),
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, '0', REMARK_CHANGED('3 из 3, 100 %, проверок: 0')]],
    },
    {
        name: 'a wrapped «Неверно» list whose line break was lost',
        pasted: message({ answers: '2-1-2', result: '1 из 3 (33 %)', wrong: '2,3' }),
        rows: [['Иванова Мария', '7 «Б»', '1 из 3', '33', '2', TIME, '3', '']],
    },
    {
        name: 'a damaged identifier of nine hex digits is no page',
        pasted: message({ pageId: '88b398990' }),
        rows: [['Иванова Мария', '', '', '', '', '', '', 'результат неполный или повреждён: не прочитан']],
    },
    {
        name: 'the identifier in capitals is the same page',
        pasted: message({ pageId: '88B39899' }),
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, '3', '']],
    },
    {
        name: 'two loads sent with the same answers are two results',
        pasted: chat([message({ checks: 1 }), message({ time: '26.12.2026 14:30 (UTC+03:00)', checks: 1 })]),
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, '1', REPEATED],
               ['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', '26.12.2026 14:30 (UTC+03:00)', '1',
                `${REPEATED}; ${NOT_COUNTED}`]],
    },
    {
        name: 'a message with only the percent edited',
        pasted: message({ result: '2 из 3 (100 %)' }),
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, '3', REMARK_CHANGED('2 из 3, 100 %')]],
    },
    {
        name: 'one name in another letter case with another result',
        pasted: chat([message(), message({ name: 'ИВАНОВА мария', answers: '2-3-1', result: '3 из 3 (100 %)',
                                           wrong: 'нет', time: '26.12.2026 14:20 (UTC+03:00)' })]),
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, '3', REPEATED],
               ['ИВАНОВА мария', '7 «Б»', '3 из 3', '100', '5', '26.12.2026 14:20 (UTC+03:00)', '3',
                `${REPEATED}; ${NOT_COUNTED}`]],
    },
    {
        name: 'one name written with е for ё',
        pasted: chat([message({ name: 'Ёлкина Юля' }), message({ name: 'елкина юля', answers: '2-3-1',
                                                              result: '3 из 3 (100 %)', wrong: 'нет',
                                                              time: '26.12.2026 14:20 (UTC+03:00)' })]),
        rows: [['Ёлкина Юля', '7 «Б»', '2 из 3', '67', '3', TIME, '3', REPEATED],
               ['елкина юля', '7 «Б»', '3 из 3', '100', '5', '26.12.2026 14:20 (UTC+03:00)', '3',
                `${REPEATED}; ${NOT_COUNTED}`]],
    },
    {
        // 14:20 in Moscow is 11:20 UTC, before 12:10 in London.
        name: 'of one student\'s results the earliest counts, by the clock of its own zone, wherever it was pasted',
        pasted: chat([message({ answers: '2-3-1', result: '3 из 3 (100 %)', wrong: 'нет',
                                time: '26.12.2026 12:10 (UTC+00:00)' }),
                      message({ time: '26.12.2026 14:20 (UTC+03:00)' })]),
        rows: [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', '26.12.2026 14:20 (UTC+03:00)', '3', REPEATED],
               ['Иванова Мария', '7 «Б»', '3 из 3', '100', '5', '26.12.2026 12:10 (UTC+00:00)', '3',
                `${REPEATED}; ${NOT_COUNTED}`]],
    },
];

describe('results page: faults found when the results road was tried', () => {
    for (const { name, pasted, rows } of TEACHERS_FAULTS) {
        it(name, () => {
            assert.deepEqual(cellsTable(pasted, [BOTANY]), rows);
        });
    }

    it('takes every spelling of one class as that class, shown as most of its students spell it', () => {
        const spellings = ['7Б', '7 «Б»', '7 Б', '7б', '7-Б', '7 "Б"', '7 „Б“', '7 «Б»', '7 «Б»'];
        const names = ['Жуков Захар', 'Ёлкина Юля', 'Евдокимов Ефим', 'Ежов Егор', 'Абрамова Алла', 'Яшин Яков',
                       'Борисов Борис', 'Ершова Елена', 'Ильин Илья'];
        const pasted = chat([...spellings.map((className, i) => message({ name: names[i], className })),
                             message({ name: 'Агеев Олег', className: '10а' }),
                             message({ name: 'Белова Ева', className: '10 «А»' })]);
        assert.deepEqual(cellsTable(pasted, [BOTANY]).map(([name, className]) => [name, className]), [
            ['Абрамова Алла', '7 «Б»'], ['Борисов Борис', '7 «Б»'], ['Евдокимов Ефим', '7 «Б»'], ['Ежов Егор', '7 «Б»'],
            ['Ёлкина Юля', '7 «Б»'], ['Ершова Елена', '7 «Б»'], ['Жуков Захар', '7 «Б»'], ['Ильин Илья', '7 «Б»'],
            ['Яшин Яков', '7 «Б»'],
            // Equally frequent spellings: the first pasted.
            ['Агеев Олег', '10а'], ['Белова Ева', '10а'],
        ]);
    });

    it('keeps a class that differs by more than spelling apart', () => {
        const pasted = chat([message({ className: '10 «Б» (профильный)' }), message({ name: 'Петров Пётр',
                                                                                      className: '10 Б' })]);
        assert.deepEqual(cellsTable(pasted, [BOTANY]).map(([name, className]) => [name, className]),
                         [['Петров Пётр', '10 Б'], ['Иванова Мария', '10 «Б» (профильный)']]);
    });

    it('takes one student under two spellings of the class as one student', () => {
        const pasted = chat([message({ className: '7б' }), message({ className: '7 «Б»', answers: '2-3-1',
                                                                     result: '3 из 3 (100 %)', wrong: 'нет',
                                                                     time: '26.12.2026 14:20 (UTC+03:00)' })]);
        assert.deepEqual(cellsTable(pasted, [BOTANY]).map(row => row[7]), [REPEATED, `${REPEATED}; ${NOT_COUNTED}`]);
    });

    it('counts one result per student in the summary: the earliest', () => {
        const pasted = chat([message({ answers: '2-3-1', result: '3 из 3 (100 %)', wrong: 'нет',
                                       time: '26.12.2026 14:40 (UTC+03:00)', checks: 1 }),
                             message(),
                             message({ name: 'Петров Пётр', answers: '2-3-2', result: '2 из 3 (67 %)', wrong: '3' })]);
        const rows = classTable(findResults(pasted), [BOTANY]);
        assert.deepEqual(rows.map(r => [r.name, r.firstCheck, r.counted]), [
            ['Иванова Мария', TIME, true],
            ['Иванова Мария', '26.12.2026 14:40 (UTC+03:00)', false],
            ['Петров Пётр', TIME, true],
        ]);
        assert.deepEqual(countedRows(rows, BOTANY).map(r => r.name), ['Иванова Мария', 'Петров Пётр']);
        const [summary] = pageSummaries(rows, [BOTANY]);
        assert.deepEqual({ ...summary, page: null },
                         { page: null, results: 2, rightPerQuestion: [2, 1, 1], meanRight: 2, medianRight: 2 });
    });

    it('counts each result without a name, since whose it is cannot be told', () => {
        const pasted = chat([message({ name: 'не указано' }), message({ name: 'не указано', answers: '2-3-1',
                                                                        result: '3 из 3 (100 %)', wrong: 'нет' })]);
        const rows = classTable(findResults(pasted), [BOTANY]);
        assert.deepEqual(rows.map(r => [r.counted, r.remarks]), [[true, ['имя не указано']], [true, ['имя не указано']]]);
    });

    // A spreadsheet runs a cell that starts with =, +, - or @; a plain number is no formula.
    for (const [name, cell] of [['=1+1', "'=1+1"], ['-2+3', "'-2+3"], ['+7(900)000-00-00', "'+7(900)000-00-00"],
                                ['@SUM(A1)', "'@SUM(A1)"], ['-1', '-1']]) {
        it(`keeps the name ${name} as text in the CSV and the copied table`, () => {
            const rows = classTable(findResults(message({ name })), [BOTANY]);
            assert.equal(csv(rows).split('\r\n')[1].split(';')[0], cell);
            assert.equal(tabSeparated(rows).split('\r\n')[1].split('\t')[0], cell);
        });
    }
});

// Built from a generated page by the rule the page without a key follows:
// the same script without its key line, and the line that says what it is.
function keylessSource(source) {
    const keyless = source.replace(/^var k=\[[\d,]*\]\r\n/m, '').replace(/^(var pageId="[0-9a-f]{8}"\r\n)/m,
                                                                          '$1var pageKind="keyless"\r\n');
    assert.notEqual(keyless, source);
    assert.doesNotMatch(keyless, /^var k=/m);
    return keyless;
}

describe('results page: picked pages', () => {
    const three = () => readFileSync(path.join(pagesFolder(), 'three.htm'), 'latin1');

    it('refuses the page without a key and names the page to pick instead', () => {
        const pages = [];
        const page = readPage(keylessSource(three()), 'Проверка знаний: 3 вопросов');
        assert.deepEqual(page, { error: 'keyless' });
        assert.deepEqual(pickPage(pages, page, 'three (контрольная).htm'), {
            text: 'three (контрольная).htm: это страница без ключа: выберите страницу теста three.htm', error: true,
        });
        assert.deepEqual(pickPage(pages, page, 'контрольная 7Б.htm'), {
            text: 'контрольная 7Б.htm: это страница без ключа: выберите страницу теста, из которой она сделана',
            error: true,
        });
        assert.deepEqual(pages, []);
        assert.deepEqual(cellsTable(submission(), pages).map(row => row[7]),
                         ['ответы на контрольную «Ботаника и экология» (страница 88b39899), страница теста которой ' +
                          'не выбрана: не засчитаны']);
    });

    it('lists a page picked twice once, and sums it up once', () => {
        const pages = [];
        const notes = ['botany.htm', 'botany copy.htm', 'ten.htm'].map(name =>
            pickPage(pages, readPage(fixture(name.replace(' copy', '')), 'Ботаника и экология'), name));
        assert.deepEqual(notes.map(note => note.text), [
            'botany.htm: «Ботаника и экология», вопросов: 3, страница 88b39899',
            'botany copy.htm: эта страница уже выбрана',
            'ten.htm: «Ботаника и экология», вопросов: 10, страница 0a1b2c3d',
        ]);
        assert.deepEqual(pages.map(p => p.pageId), ['88b39899', '0a1b2c3d']);
        const rows = classTable(findResults(message()), pages);
        assert.deepEqual(pageSummaries(rows, pages).map(s => [s.page.pageId, s.results]),
                         [['88b39899', 1], ['0a1b2c3d', 0]]);
    });

    for (const [error, file, text] of [
        ['not-a-test', 'notes.htm', 'notes.htm: не страница теста Вопроника'],
        ['no-page-id', 'older.htm', 'older.htm: страница сделана прежней версией Вопроника и не несёт идентификатора: ' +
                                    'сгенерируйте тест заново и раздайте новую страницу'],
        ['unreadable', 'locked.htm', 'locked.htm: файл не удалось прочитать'],
    ]) {
        it(`says why ${file} is refused`, () => {
            const pages = [];
            assert.deepEqual(pickPage(pages, { error }, file), { text, error: true });
            assert.deepEqual(pages, []);
        });
    }
});

describe('results page: the charset of a page file', () => {
    const ascii = text => new TextEncoder().encode(text);
    const BOM = [0xef, 0xbb, 0xbf];
    const CHARSETS = [
        ['the program\'s own page', new Uint8Array(readFileSync(path.join(FIXTURES, 'botany.htm'))), 'windows-1251'],
        ['a page re-saved in UTF-8 with its <meta> changed',
         new Uint8Array(readFileSync(path.join(FIXTURES, 'botany-utf8.htm'))), 'utf-8'],
        ['a page re-saved in UTF-8 with a byte-order mark, its <meta> left',
         new Uint8Array([...BOM, ...readFileSync(path.join(FIXTURES, 'botany.htm'))]), 'utf-8'],
        ['a UTF-16 page with its byte-order mark', new Uint8Array([0xff, 0xfe, 0x3c, 0x00]), 'utf-16le'],
        ['<meta charset> in quotes', ascii('<html><head><meta charset="KOI8-R"><title>x</title>'), 'koi8-r'],
        ['a <meta> that names UTF-16 in ASCII bytes', ascii('<meta charset=utf-16>'), 'utf-8'],
        ['a charset no browser knows', ascii('<meta charset="x-nonsense">'), 'windows-1251'],
        ['a <meta> past the first 1024 bytes', ascii(`<!--${' '.repeat(1100)}--><meta charset="utf-8">`), 'windows-1251'],
    ];
    for (const [name, bytes, charset] of CHARSETS) {
        it(`reads ${name} as ${charset}`, () => {
            assert.equal(pageCharset(bytes), charset);
        });
    }

    it('reads the UTF-8 page\'s title and key as those of the page it was saved from', () => {
        const bytes = new Uint8Array(readFileSync(path.join(FIXTURES, 'botany-utf8.htm')));
        const text = decodePage(bytes);
        const title = /<title>([\s\S]*?)<\/title>/.exec(text)[1];
        assert.deepEqual(readPage(text, title), BOTANY);
        // Read as windows-1251, as the page used to, the title was another test's.
        const misread = new TextDecoder('windows-1251').decode(bytes);
        assert.notEqual(readPage(misread, /<title>([\s\S]*?)<\/title>/.exec(misread)[1]).title, BOTANY.title);
    });

    it('drops the byte-order mark from the text', () => {
        assert.equal(decodePage(new Uint8Array([...BOM, ...ascii('<html>')])), '<html>');
    });
});
