// School marks on the results page: the mark of a percent by the teacher's
// thresholds, the sets refused, what is kept in local storage, and the mark
// in the table, the copy and the CSV.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chat, message, submission } from './lib/messages.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const require = createRequire(import.meta.url);
const { findResults, readPage } = require(path.join(root, 'results/resultparser.js'));
const { classTable } = require(path.join(root, 'results/scoring.js'));
const { cellsOf, csv, tabSeparated } = require(path.join(root, 'results/tableexport.js'));
const { DEFAULT_THRESHOLDS, STORAGE_KEY, checkThresholds, loadThresholds, markOf, markRows, saveThresholds,
        thresholdsProblem } = require(path.join(root, 'results/marks.js'));

const fixture = name => readFileSync(path.join(root, 'tests/data/results', name), 'latin1');
const TEN = readPage(fixture('ten.htm'), 'Физика: «Сила» & работа');
const NONE = readPage(fixture('none.htm'), 'Пустой тест');
const BOTANY = readPage(fixture('botany.htm'), 'Ботаника и экология');

describe('marks: a percent against the thresholds', () => {
    it('has the defaults 90, 70 and 50 %', () => {
        assert.deepEqual(DEFAULT_THRESHOLDS, [90, 70, 50]);
    });

    // [thresholds, [percent, mark]...]: each threshold, one under and one over, and the ends.
    const SCALES = [
        [[90, 70, 50], [[0, '2'], [49, '2'], [50, '3'], [51, '3'], [69, '3'], [70, '4'], [71, '4'], [89, '4'],
                        [90, '5'], [91, '5'], [100, '5']]],
        [[85, 65, 50], [[49, '2'], [50, '3'], [64, '3'], [65, '4'], [84, '4'], [85, '5']]],
        [[100, 99, 0], [[0, '3'], [98, '3'], [99, '4'], [100, '5']]],
        [[3, 2, 1], [[0, '2'], [1, '3'], [2, '4'], [3, '5'], [100, '5']]],
    ];
    for (const [thresholds, marks] of SCALES) {
        it(`marks by ${thresholds.join(', ')} %`, () => {
            assert.deepEqual(marks.map(([percent]) => [percent, markOf(percent, thresholds)]), marks);
        });
    }
});

describe('marks: the thresholds a teacher types', () => {
    const ACCEPTED = [
        [['90', '70', '50'], [90, 70, 50]],
        [['100', '99', '0'], [100, 99, 0]],
        [['085', '65', '7'], [85, 65, 7]],
    ];
    for (const [values, thresholds] of ACCEPTED) {
        it(`takes ${values.join(', ')}`, () => {
            assert.deepEqual(checkThresholds(values), { thresholds });
        });
    }

    const REFUSED = [
        [['85', '85', '50'], 'not-descending'],
        [['85', '65', '65'], 'not-descending'],
        [['50', '65', '85'], 'not-descending'],
        [['65', '85', '50'], 'not-descending'],
        [['101', '65', '50'], 'not-whole'],
        [['85', '-5', '50'], 'not-whole'],
        [['85.5', '65', '50'], 'not-whole'],
        [['85', '', '50'], 'not-whole'],
        [['85', '65', 'пятьдесят'], 'not-whole'],
        [['1e2', '65', '50'], 'not-whole'],
        [['85', '65'], 'not-whole'],
    ];
    for (const [values, error] of REFUSED) {
        it(`refuses ${JSON.stringify(values)} as ${error}`, () => {
            assert.deepEqual(checkThresholds(values), { error });
        });
    }

    it('says what is wrong and which thresholds still hold', () => {
        assert.equal(thresholdsProblem('not-descending', [90, 70, 50]),
                     'Пороги должны убывать: «5» выше «4», «4» выше «3»; оценки ставятся по прежним: 90, 70 и 50 %.');
        assert.equal(thresholdsProblem('not-whole', [85, 65, 50]),
                     'Порог — целое число процентов от 0 до 100; оценки ставятся по прежним: 85, 65 и 50 %.');
    });
});

// A storage with the methods of window.localStorage; fail: which of them throw.
function fakeStorage(items = {}, fail = {}) {
    return {
        items,
        getItem(key) {
            if (fail.get)
                throw new DOMException('denied', 'SecurityError');
            return Object.hasOwn(items, key) ? items[key] : null;
        },
        setItem(key, value) {
            if (fail.set)
                throw new DOMException('full', 'QuotaExceededError');
            items[key] = String(value);
        },
    };
}

describe('marks: kept on this computer', () => {
    it('keeps the thresholds under the page\'s own key, and gives them back', () => {
        const storage = fakeStorage();
        assert.equal(saveThresholds(storage, [85, 65, 50]), true);
        assert.deepEqual(storage.items, { [STORAGE_KEY]: '[85,65,50]' });
        assert.deepEqual(loadThresholds(storage), [85, 65, 50]);
    });

    const DEFAULTS_FROM = [
        ['nothing stored', fakeStorage()],
        ['a refused set stored', fakeStorage({ [STORAGE_KEY]: '[50,65,85]' })],
        ['numbers out of range', fakeStorage({ [STORAGE_KEY]: '[200,65,50]' })],
        ['two numbers', fakeStorage({ [STORAGE_KEY]: '[85,65]' })],
        ['not JSON', fakeStorage({ [STORAGE_KEY]: '{85' })],
        ['an object', fakeStorage({ [STORAGE_KEY]: '{"0":85,"1":65,"2":50}' })],
        ['a storage that throws', fakeStorage({}, { get: true })],
    ];
    for (const [name, storage] of DEFAULTS_FROM) {
        it(`gives the defaults for ${name}`, () => {
            const loaded = loadThresholds(storage);
            assert.deepEqual(loaded, [90, 70, 50]);
            loaded[0] = 1;
            assert.deepEqual(DEFAULT_THRESHOLDS, [90, 70, 50], 'the defaults were handed out to be changed');
        });
    }

    it('says so when the browser refuses to keep them', () => {
        assert.equal(saveThresholds(fakeStorage({}, { set: true }), [85, 65, 50]), false);
    });
});

describe('marks: in the table, the copy and the CSV', () => {
    // The ten-question page's key is 1,2,3,1,2,3,1,2,3,1; a student answers
    // the first n right and the rest 0, so percents go in steps of ten.
    const answersRight = n => Array.from({ length: 10 }, (_, q) => (q < n ? [1, 2, 3][q % 3] : 0)).join('-');
    const students = Array.from({ length: 11 }, (_, n) => message({
        title: 'Физика: «Сила» & работа', name: `Ученик ${String(n).padStart(2, '0')}`, answers: answersRight(n),
        result: `${n} из 10 (${n * 10} %)`, wrong: n === 10 ? 'нет' : Array.from({ length: 10 - n }, (_, i) => n + i + 1).join(', '),
        pageId: '0a1b2c3d',
    }));
    const rows = classTable(findResults(chat(students)), [TEN]);

    it('gives every scored row its mark, a percent at a threshold the higher one', () => {
        markRows(rows, [80, 60, 40]);
        assert.deepEqual(rows.map(row => [row.percent, row.mark]), [
            [0, '2'], [10, '2'], [20, '2'], [30, '2'], [40, '3'], [50, '3'], [60, '4'], [70, '4'], [80, '5'],
            [90, '5'], [100, '5'],
        ]);
        assert.ok(rows.every(row => row.remarks.length === 0), 'the made-up messages were read as changed');
    });

    it('marks again when the thresholds change', () => {
        markRows(rows, [100, 90, 10]);
        assert.deepEqual(rows.map(row => row.mark), ['2', '3', '3', '3', '3', '3', '3', '3', '3', '4', '5']);
    });

    it('carries the mark into the copy and the CSV, after the percent', () => {
        markRows(rows, [90, 70, 50]);
        const marks = text => text.split('\r\n').slice(1, -1).map(line => line.split(/[\t;]/).slice(3, 5));
        const expected = rows.map(row => [String(row.percent), row.mark]);
        assert.deepEqual(marks(tabSeparated(rows)), expected);
        assert.deepEqual(marks(csv(rows)), expected);
        assert.deepEqual(expected.map(([, mark]) => mark), ['2', '2', '2', '2', '2', '3', '3', '4', '4', '5', '5']);
    });

    it('marks answers to a контрольная, and leaves rows not scored and a test of no questions unmarked', () => {
        const table = classTable(findResults(chat([
            submission({ answers: '2-3-1' }),
            submission({ name: 'Петров Пётр', pageId: '3fa0c2d1' }),
            message({ name: 'Сидоров Сергей', pageId: '88b398990' }),
            message({ title: 'Пустой тест', name: 'Кузнецов Илья', answers: '', result: '0 из 0 (0 %)', wrong: 'нет',
                      pageId: 'ffff0000' }),
        ])), [BOTANY, NONE]);
        markRows(table, [90, 70, 50]);
        assert.deepEqual(table.map(row => [row.name, cellsOf(row)[4]]), [
            ['Иванова Мария', '5'], ['Кузнецов Илья', ''], ['Петров Пётр', ''], ['Сидоров Сергей', ''],
        ]);
    });
});
