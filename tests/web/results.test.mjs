// The results page's reading of pasted messages and test pages, its scoring
// and its exports, in node over tables of cases. The browser suites run the
// same scripts in the engines.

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
const { findResults, readPage } = require(path.join(root, 'results/resultparser.js'));
const { classTable, pageSummaries } = require(path.join(root, 'results/scoring.js'));
const { cellsOf, csv, tabSeparated, HEADERS } = require(path.join(root, 'results/tableexport.js'));
const { DEFAULT_THRESHOLDS, markRows } = require(path.join(root, 'results/marks.js'));

const FIXTURES = path.join(root, 'tests/data/results');
const fixture = name => readFileSync(path.join(FIXTURES, name), 'latin1');
const BOTANY = readPage(fixture('botany.htm'), 'Ботаника и экология');
const BOTANY_AGAIN = readPage(fixture('botany-again.htm'), 'Ботаника и экология');
const TEN = readPage(fixture('ten.htm'), 'Физика: «Сила» & работа');
const NONE = readPage(fixture('none.htm'), 'Пустой тест');

// A result text as the student's page writes it; fields not given are those
// of a right 2 of 3 on botany.htm (key 2,3,1).
function message(fields = {}) {
    const f = {
        title: 'Ботаника и экология', name: 'Иванова Мария', className: '7 «Б»',
        time: '26.12.2026 14:03 (UTC+03:00)', result: '2 из 3 (67 %)', wrong: '2', checks: 3,
        answers: '2-1-1', pageId: '88b39899', ...fields,
    };
    return [
        `Вопроник: результат теста «${f.title}»`,
        `Ученик: ${f.name}`,
        `Класс: ${f.className}`,
        `Первая проверка: ${f.time}`,
        `Результат: ${f.result}`,
        `Неверно: ${f.wrong}`,
        `Проверок: ${f.checks}`,
        `Ответы: ${f.answers} · страница ${f.pageId}`,
    ].join('\n');
}

// As a messenger's desktop app copies several messages: sender and time
// lines between them, an empty line after each.
function chat(messages) {
    return messages.map((text, i) => `Ученик ${i + 1}, [26.12.2026 14:${String(10 + i).padStart(2, '0')}]\n${text}\n`)
        .join('\n');
}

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
