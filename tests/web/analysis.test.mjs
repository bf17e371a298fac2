// The item analysis under the results page's table, against numbers worked
// out by hand for a made-up class of 20 that answered a контрольная of five
// questions (tests/data/results/five.htm, key 1,2,3,1,2): question 1 everyone
// got right, in question 2 nobody chose wrong answer 3, and the key of
// question 3 is wrong: the answer the strong students chose is 1.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chat, submission } from './lib/messages.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const require = createRequire(import.meta.url);
const { findResults, readPage } = require(path.join(root, 'results/resultparser.js'));
const { classTable, countedRows } = require(path.join(root, 'results/scoring.js'));
const { groupSize, groupWeights, itemAnalysis, textStart } = require(path.join(root, 'results/analysis.js'));
const { ANALYSIS_HEADERS, analysisCells, analysisTabSeparated } = require(path.join(root, 'results/tableexport.js'));

const TITLE = 'Химия: пять вопросов';
const FIVE = {
    ...readPage(readFileSync(path.join(root, 'tests/data/results/five.htm'), 'latin1'), TITLE),
    questions: ['Сколько протонов в ядре атома водорода?', 'Какой газ выделяется при  фотосинтезе?',
                'Какая из приведённых формул — формула поваренной соли, которую кладут в суп, и зачем её кладут?',
                '=Валентность кислорода', ''],
};

// Answers by question and the total each gives by the page's key (R right).
//   #   answers     Q1 Q2 Q3 Q4 Q5  total
const CLASS = [
    ['1-2-1-1-2'], //  R  R  .  R  R   4
    ['1-2-1-1-2'], //  R  R  .  R  R   4
    ['1-2-1-1-2'], //  R  R  .  R  R   4
    ['1-2-1-1-2'], //  R  R  .  R  R   4
    ['1-2-1-1-1'], //  R  R  .  R  .   3
    ['1-2-1-1-0'], //  R  R  .  R  .   3
    ['1-2-1-2-2'], //  R  R  .  .  R   3
    ['1-2-3-1-1'], //  R  R  R  R  .   4
    ['1-1-1-1-2'], //  R  .  .  R  R   3
    ['1-2-3-2-2'], //  R  R  R  .  R   4
    ['1-1-3-1-1'], //  R  .  R  R  .   3
    ['1-2-3-3-1'], //  R  R  R  .  .   3
    ['1-1-3-2-2'], //  R  .  R  .  R   3
    ['1-1-3-3-1'], //  R  .  R  .  .   2
    ['1-0-3-2-1'], //  R  .  R  .  .   2
    ['1-1-2-3-3'], //  R  .  .  .  .   1
    ['1-1-3-2-0'], //  R  .  R  .  .   2
    ['1-0-2-3-1'], //  R  .  .  .  .   1
    ['1-1-3-3-3'], //  R  .  R  .  .   2
    ['1-1-2-2-1'], //  R  .  .  .  .   1
].map(([answers], i) => submission({ title: TITLE, name: `Ученик ${String(i + 1).padStart(2, '0')}`,
                                     className: '8 «В»', answers, pageId: FIVE.pageId }));

// Totals: 4 for students 1-4, 8 and 10 (six), 3 for seven, 2 for 14, 15, 17
// and 19 (four), 1 for 16, 18 and 20. 27 % of 20 is 5.4: groups of 5. The
// six with 4 share the upper group's five places, 5/6 each; the lower group
// is the three with 1 and two places shared by the four with 2, 1/2 each.
//
// Index = (right in the upper group − right in the lower group) / 5:
//   Q1: (6 · 5/6 − (3 + 4 · 1/2)) / 5 = (5 − 5) / 5 = 0
//   Q2: upper all right (5), lower none: 5/5 = 1
//   Q3: upper 8 and 10 right (2 · 5/6 = 5/3), lower 14, 15, 17, 19 (4 · 1/2 = 2):
//       (5/3 − 2) / 5 = −1/15 = −0.07
//   Q4: upper 1-4 and 8 (5 · 5/6 = 25/6), lower none: 25/30 = 0.83
//   Q5: upper 1-4 and 10 (25/6), lower none: 0.83
// Counts by answer 1, 2, 3, and none:
//   Q1 20 0 0 0; Q2 8 10 0 2; Q3 8 3 9 0; Q4 9 6 5 0; Q5 8 8 2 2.
const HAND_WORKED = [
    { number: 1, text: 'Сколько протонов в ядре атома водорода?', key: 1, right: 20, chosen: [20, 0, 0], none: 0,
      index: 0, flags: ['все ответили верно'] },
    { number: 2, text: 'Какой газ выделяется при фотосинтезе?', key: 2, right: 10, chosen: [8, 10, 0], none: 2,
      index: 1, flags: ['неверный ответ 3 никто не выбрал'] },
    { number: 3, text: 'Какая из приведённых формул — формула поваренной соли,…', key: 3, right: 9,
      chosen: [8, 3, 9], none: 0, index: -0.07, flags: ['сильные ученики ошибаются чаще слабых: проверьте ключ'] },
    { number: 4, text: '=Валентность кислорода', key: 1, right: 9, chosen: [9, 6, 5], none: 0, index: 0.83, flags: [] },
    { number: 5, text: '', key: 2, right: 8, chosen: [8, 8, 2], none: 2, index: 0.83, flags: [] },
];

function analysed(pasted) {
    return itemAnalysis(countedRows(classTable(findResults(pasted), [FIVE]), FIVE), FIVE);
}

describe('item analysis: a class of 20 worked out by hand', () => {
    it('gives each question its counts, index and flags', () => {
        const analysis = analysed(chat(CLASS));
        assert.equal(analysis.results, 20);
        assert.equal(analysis.preliminary, false);
        assert.deepEqual(analysis.questions, HAND_WORKED);
    });

    it('counts a student once: a later second submission changes nothing', () => {
        const again = submission({ title: TITLE, name: 'Ученик 16', className: '8В', answers: '1-2-1-1-2',
                                   time: '26.12.2026 14:30 (UTC+03:00)', pageId: FIVE.pageId });
        const analysis = analysed(chat([again, ...CLASS]));
        assert.equal(analysis.results, 20);
        assert.deepEqual(analysis.questions, HAND_WORKED);
    });

    it('shows the cells a teacher reads and copies, the right answer marked', () => {
        const cells = analysisCells(analysed(chat(CLASS)));
        assert.deepEqual(cells, [
            ['1', 'Сколько протонов в ядре атома водорода?', '20 (100 %)', '20 (верный)', '0', '0', '0', '0,00',
             'все ответили верно'],
            ['2', 'Какой газ выделяется при фотосинтезе?', '10 (50 %)', '8', '10 (верный)', '0', '2', '1,00',
             'неверный ответ 3 никто не выбрал'],
            ['3', 'Какая из приведённых формул — формула поваренной соли,…', '9 (45 %)', '8', '3', '9 (верный)',
             '0', '-0,07', 'сильные ученики ошибаются чаще слабых: проверьте ключ'],
            ['4', '=Валентность кислорода', '9 (45 %)', '9 (верный)', '6', '5', '0', '0,83', ''],
            ['5', '', '8 (40 %)', '8', '8 (верный)', '2', '2', '0,83', ''],
        ]);
        assert.equal(ANALYSIS_HEADERS.length, cells[0].length);
    });

    it('copies as cells: the page named, a row a question, a formula kept as text, a negative index a number', () => {
        const lines = analysisTabSeparated([analysed(chat(CLASS))]).split('\r\n');
        assert.equal(lines.pop(), '');
        assert.deepEqual(lines.map(line => line.split('\t')), [
            ['«Химия: пять вопросов» (страница 5c4e1a7b): засчитано результатов: 20'],
            ANALYSIS_HEADERS,
            ...analysisCells(analysed(chat(CLASS))).map(cells => cells.map(cell => (cell.startsWith('=') ? `'${cell}` : cell))),
        ]);
        assert.ok(lines.some(line => line.includes('\t-0,07\t')), 'the negative index was kept from being a number');
    });
});

describe('item analysis: fewer results', () => {
    it('says that under ten results the figures are preliminary, and copies that too', () => {
        const analysis = analysed(chat(CLASS.slice(0, 9)));
        assert.equal(analysis.results, 9);
        assert.equal(analysis.preliminary, true);
        assert.equal(analysed(chat(CLASS.slice(0, 10))).preliminary, false);
        assert.deepEqual(analysisTabSeparated([analysis]).split('\r\n').slice(0, 2), [
            '«Химия: пять вопросов» (страница 5c4e1a7b): засчитано результатов: 9',
            'мало результатов: выводы предварительные',
        ]);
    });

    it('has no questions to show without results', () => {
        assert.deepEqual(analysed(''), { page: FIVE, results: 0, preliminary: true, questions: [] });
    });

    it('gives one student an index of 0 and flags what one answer shows', () => {
        const [first] = analysed(CLASS[15]).questions;
        assert.deepEqual(analysed(CLASS[15]).questions.map(q => [q.index, q.flags]), [
            [0, ['все ответили верно']],
            [0, ['никто не ответил верно', 'неверный ответ 3 никто не выбрал']],
            [0, ['никто не ответил верно', 'неверный ответ 1 никто не выбрал']],
            [0, ['никто не ответил верно', 'неверный ответ 2 никто не выбрал']],
            [0, ['никто не ответил верно', 'неверный ответ 1 никто не выбрал']],
        ]);
        assert.equal(first.right, 1);
    });
});

describe('item analysis: the upper and lower groups', () => {
    const GROUPS = [
        [1, 1], [2, 1], [3, 1], [10, 3], [20, 5], [30, 8], [100, 27],
    ];
    for (const [count, size] of GROUPS) {
        it(`takes ${size} of ${count} students into each group`, () => {
            assert.equal(groupSize(count), size);
        });
    }

    it('shares the places at a group\'s edge among the students tied there, whatever their order', () => {
        assert.deepEqual(groupWeights([3, 1, 2, 3, 2, 2], 2, true), [1, 0, 0, 1, 0, 0]);
        assert.deepEqual(groupWeights([3, 1, 2, 3, 2, 2], 3, true), [1, 0, 1 / 3, 1, 1 / 3, 1 / 3]);
        assert.deepEqual(groupWeights([3, 1, 2, 3, 2, 2], 2, false), [0, 1, 1 / 3, 0, 1 / 3, 1 / 3]);
        assert.deepEqual(groupWeights([2, 2, 2, 2], 1, true), [0.25, 0.25, 0.25, 0.25]);
    });
});

describe('item analysis: the start of a question', () => {
    const STARTS = [
        ['  Короткий\n вопрос? ', 'Короткий вопрос?'],
        ['а'.repeat(60), 'а'.repeat(60)],
        // Ten words and their spaces are 60 characters.
        [`${'слово '.repeat(12)}конец`, `${'слово '.repeat(10).trim()}…`],
        ['б'.repeat(70), `${'б'.repeat(60)}…`],
        [undefined, ''],
    ];
    for (const [text, start] of STARTS) {
        it(`starts ${JSON.stringify(text)} as ${JSON.stringify(start)}`, () => {
            assert.equal(textStart(text), start);
        });
    }
});
