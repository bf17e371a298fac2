// The results page's parser and scoring over random pastes, with fixed
// seeds so that a failure repeats: real result texts (written by the page's
// own resulttext.js) and answers to a контрольная, cut, joined, quoted,
// wrapped, their line breaks lost, mixed with chat noise. Whatever the paste,
// nothing throws, every whole message is found once and in order, every cut
// one is found as broken, and no row is scored but from a whole message.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

import { submission } from './lib/messages.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const require = createRequire(import.meta.url);
const { findResults, readPage } = require(path.join(root, 'results/resultparser.js'));
const { classTable, countedRows } = require(path.join(root, 'results/scoring.js'));
const { markRows } = require(path.join(root, 'results/marks.js'));
const { classKey } = require(path.join(root, 'results/students.js'));
const { itemAnalysis } = require(path.join(root, 'results/analysis.js'));
const { analysisTabSeparated, cellsOf, csv, tabSeparated } = require(path.join(root, 'results/tableexport.js'));

// The page's own writer of the result text.
const page = vm.runInNewContext(`${readFileSync(path.join(root, 'page/resulttext.js'), 'utf8')}
    ({ resultAfterCheck, resultText, resultCollapsed })`);

const fixture = name => readFileSync(path.join(root, 'tests/data/results', name), 'latin1');
const PAGES = [
    readPage(fixture('botany.htm'), 'Ботаника и экология'),
    readPage(fixture('ten.htm'), 'Физика: «Сила» & работа'),
    readPage(fixture('five.htm'), 'Химия: пять вопросов'),
];
// What starts a message of each kind.
const STARTS = { result: 'Вопроник: результат теста «', submission: 'Вопроник: ответы на контрольную «' };

// mulberry32: small, fast and the same on every machine.
function random(seed) {
    let a = seed >>> 0;
    const next = () => {
        a = (a + 0x6d2b79f5) >>> 0;
        let t = a;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
    return {
        chance: p => next() < p,
        below: n => Math.floor(next() * n),
        pick(list) { return list[this.below(list.length)]; },
    };
}

// Names as students type them: quotes, markup, formulas, runs of spaces,
// emoji, a lone surrogate. A typed field label is left out: a name holding
// «Класс:» cannot be told from the field after it.
const NAMES = ['Иванова Мария', '  Смирнов   "Шпион" ', "О'Нил Ёлкина", 'Ли', 'Александров-Сидоренко Александра',
               '<img src=x onerror=alert(1)>', '=HYPERLINK("http://example.invalid")', '-2+3', 'Ким 👍', 'Ю\ud800',
               'не указано', 'ёжиков фёдор', 'Петров\tПётр'];
const CLASSES = ['7 «Б»', '7Б', '7б', '10 "А"', '9 „В“', '11-А', 'не указано'];
// Chat lines around the messages. None starts with a hex digit, holds «·»
// or starts a message, so none can complete a cut message.
const NOISE = ['Иванова Мария, [26.12.2026 14:05]', 'Спасибо!', 'Ученик: Петров', 'Класс: 7Б, вот результат',
               'Ответы: пришлю завтра', 'на странице 5 ошибка', 'Вопроник не открывается', 'результат теста «Сила»',
               '«', '»', '👍👍', '—'.repeat(40), 'Неверно: нет', 'Проверок: много', 'В ответ на: Сидорова Анна', ''];

function time(rng) {
    const two = n => String(n).padStart(2, '0');
    const offset = rng.pick([-330, -300, 0, 180, 345, 600]);
    const hours = two(Math.floor(Math.abs(offset) / 60));
    return {
        text: `${two(1 + rng.below(28))}.${two(1 + rng.below(12))}.2026 ${two(rng.below(24))}:${two(rng.below(60))} ` +
              `(UTC${offset < 0 ? '-' : '+'}${hours}:${two(Math.abs(offset) % 60)})`,
        offset,
    };
}

// A Date as resulttext.js reads one, at a wall time and zone of its own.
function when(text, offset) {
    const [, d, mo, y, h, mi] = /^(\d\d)\.(\d\d)\.(\d{4}) (\d\d):(\d\d)/.exec(text).map(Number);
    return { getTimezoneOffset: () => -offset, getDate: () => d, getMonth: () => mo - 1, getFullYear: () => y,
             getHours: () => h, getMinutes: () => mi };
}

// One message as its page writes it, and what the results page must read of it.
function wholeMessage(rng) {
    const test = rng.pick(PAGES);
    const answers = test.key.map(() => rng.below(4));
    const name = rng.pick(NAMES);
    const className = rng.pick(CLASSES);
    const at = time(rng);
    const kind = rng.chance(0.4) ? 'submission' : 'result';
    const expected = { kind, pageId: test.pageId, answers, time: at.text, name: page.resultCollapsed(name),
                       className: page.resultCollapsed(className) };
    if (kind === 'submission') {
        return { text: submission({ title: test.title, name: expected.name, className: expected.className,
                                    time: at.text, answers: answers.join('-'), pageId: test.pageId }), expected };
    }
    let so = page.resultAfterCheck(null, test.key, answers, when(at.text, at.offset));
    const checks = 1 + rng.below(4);
    for (let n = 1; n < checks; n++)
        so = page.resultAfterCheck(so, test.key, answers, null);
    const text = page.resultText({ title: test.title, name, className, first: so.first, checks: so.checks,
                                   pageId: rng.chance(0.2) ? test.pageId.toUpperCase() : test.pageId });
    return { text, expected };
}

// As a messenger or a mail program may hand it over: line breaks between
// fields lost, long lines wrapped at spaces, quoted in a reply, the line
// ends of another system.
function delivered(rng, text) {
    let out = text;
    if (rng.chance(0.3))
        out = out.split('\n').map((line, i) => (i && rng.chance(0.5) ? rng.pick(['', ' ']) : '\n') + line).join('');
    if (rng.chance(0.4))
        out = out.replace(/ /g, space => (rng.chance(0.25) ? '\n' : space));
    if (rng.chance(0.3)) {
        const mark = rng.pick(['> ', '>', '> > ', ' > ']);
        out = out.split('\n').map(line => mark + line).join('\n');
    }
    return out.replace(/\n/g, rng.pick(['\n', '\r\n', '\r']));
}

// A paste of a few messages and chat lines: each message whole, sent again,
// or cut short anywhere before the end of its identifier.
function paste(rng, count) {
    const items = [];
    const whole = [];
    let cuts = 0;
    for (let i = 0; i < count; i++) {
        if (rng.chance(0.3)) {
            items.push({ message: false, text: rng.pick(NOISE) });
            continue;
        }
        const sent = whole.length && rng.chance(0.15) ? rng.pick(whole) : wholeMessage(rng);
        if (rng.chance(0.2)) {
            const cut = 1 + rng.below(sent.text.length - 1);
            if (cut >= STARTS[sent.expected.kind].length)
                cuts++;
            items.push({ message: true, text: delivered(rng, sent.text.slice(0, cut)) });
            continue;
        }
        whole.push(sent);
        items.push({ message: true, text: delivered(rng, sent.text), expected: sent.expected });
    }
    let text = '';
    items.forEach((item, i) => {
        // Only a message may follow another without a break: it starts with «В».
        const joined = i > 0 && item.message && items[i - 1].message && rng.chance(0.2);
        text += (i === 0 || joined ? '' : rng.pick(['\n', '\r\n', '\n\n', ' '])) + item.text;
    });
    return { text, items, cuts };
}

// The fields a found message must have, as its page wrote them.
function seen(result) {
    return { kind: result.kind, pageId: result.pageId, answers: result.answers,
             time: result.kind === 'submission' ? result.submitted : result.firstCheck, name: result.name,
             className: result.className };
}

const SEEDS = Array.from({ length: 400 }, (_, i) => i + 1);

describe('results page: random pastes', () => {
    for (const seed of SEEDS) {
        it(`seed ${seed}`, () => {
            const rng = random(seed);
            const { text, items, cuts } = paste(rng, 1 + rng.below(12));
            const found = findResults(text);
            const expected = items.filter(item => item.expected).map(item => item.expected);
            assert.deepEqual(found.filter(r => !r.broken).map(seen), expected, 'the whole messages, once each');
            // A cut inside the first words leaves no start of a message at all.
            assert.equal(found.filter(r => r.broken).length, cuts, 'the messages cut past their start, as broken');

            const rows = classTable(found, PAGES);
            markRows(rows, [90, 70, 50]);
            const scored = rows.filter(row => row.scored);
            // A row shows a class in the spelling most of its students use.
            const key = e => [e.kind, e.pageId, e.name, classKey(e.className), e.time, e.answers.join('-')].join('|');
            const distinct = new Set(expected.map(e => `${key(e)}|${e.className}`));
            assert.equal(scored.length, distinct.size, 'a row scored a message that was not whole, or one twice');
            const wholeKeys = new Set(expected.map(key));
            for (const row of scored)
                assert.ok(wholeKeys.has(key({ ...row, time: row.firstCheck })),
                          `row ${row.name} ${row.firstCheck} is no whole message`);
            for (const row of rows.filter(r => r.broken))
                assert.equal(row.scored, false);
            for (const out of [csv(rows), tabSeparated(rows), rows.map(cellsOf).flat().join('')])
                assert.equal(typeof out, 'string');
            const analyses = PAGES.map(p => itemAnalysis(countedRows(rows, p), p));
            assert.equal(typeof analysisTabSeparated(analyses.filter(a => a.results)), 'string');
        });
    }
});

describe('results page: a paste of a megabyte', () => {
    it('is read, scored and analysed (a benchmark figure, not a timed test)', t => {
        const rng = random(20261226);
        let text = '';
        while (text.length < 1024 * 1024)
            text += `${paste(rng, 12).text}\n`;
        const started = performance.now();
        const rows = classTable(findResults(text), PAGES);
        markRows(rows, [90, 70, 50]);
        const analyses = PAGES.map(p => itemAnalysis(countedRows(rows, p), p));
        const ms = performance.now() - started;
        assert.ok(rows.length > 1000);
        assert.ok(analyses.every(a => a.results > 0));
        t.diagnostic(`1 MB paste (${text.length} characters, ${rows.length} rows): ${ms.toFixed(0)} ms`);
    });
});
