// A result text from a generated page, read back by the results page: the
// page's own script in the fake page marks, checks and writes the text, and
// the results page's parser and scoring read it with the same page file, as
// the teacher pastes it; and so too the answers to a контрольная handed in
// on the page without a key, scored with the ordinary page. The expected score comes from the answers' labels
// ("Правильный ответ n"), not from the key both sides read, so a page whose
// key, «Ответы» or identifier the two sides read differently fails here.

import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { loadPage, pagesFolder, readPage as readWrittenPage } from './lib/pagescript.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const require = createRequire(import.meta.url);
const { findResults, readPage } = require(path.join(root, 'results/resultparser.js'));
const { classTable, countedRows } = require(path.join(root, 'results/scoring.js'));
const { DEFAULT_THRESHOLDS, markOf, markRows } = require(path.join(root, 'results/marks.js'));
const { itemAnalysis } = require(path.join(root, 'results/analysis.js'));
const { cellsOf } = require(path.join(root, 'results/tableexport.js'));

// The page file as the results page reads a picked file: windows-1251.
function pageFile(name) {
    return new TextDecoder('windows-1251').decode(readFileSync(path.join(pagesFolder(), `${name}.htm`)));
}

function pageIdIn(source) {
    const id = /^var pageId="([0-9a-f]{8})"\r$/m.exec(source);
    assert.ok(id, 'the generated page has an identifier');
    return id[1];
}

// Where each question's right answer stands, by its label's text.
function rightPositions(page) {
    return Array.from({ length: page.questionCount }, (_, q) => {
        const r = [1, 2, 3].find(r => page.labels[`R${q}${r}`].startsWith('Правильный ответ'));
        assert.ok(r, `question ${q + 1} has a right answer`);
        return r;
    });
}

// Positions marked by a plan: R the right answer, W and V the first and second
// other one, '-' none (0).
function positions(right, plan) {
    assert.equal(plan.length, right.length, 'a mark per question');
    return [...plan].map((mark, q) => {
        if (mark === '-')
            return 0;
        const others = [1, 2, 3].filter(r => r !== right[q]);
        return { R: right[q], W: others[0], V: others[1] }[mark];
    });
}

// The page's local time as the result text writes it, from the zone's rules.
function localTime(ms, zone) {
    const parts = Object.fromEntries(new Intl.DateTimeFormat('en-GB', {
        timeZone: zone, year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit',
        hourCycle: 'h23', timeZoneName: 'longOffset',
    }).formatToParts(ms).map(p => [p.type, p.value]));
    const offset = parts.timeZoneName === 'GMT' ? '+00:00' : parts.timeZoneName.slice(3);
    return `${parts.day}.${parts.month}.${parts.year} ${parts.hour}:${parts.minute} (UTC${offset})`;
}

const collapse = text => text.replace(/\s+/g, ' ').trim();

// A student on a generated page: each plan marked and checked in turn, some
// minutes apart, the name and class typed after the first check, when the
// block shows. Returns the block's text and the row the results page should
// make of it.
function sendResult({ file, student, className, checks, zone = 'Europe/Moscow' }) {
    const zoneBefore = process.env.TZ;
    process.env.TZ = zone;
    try {
        const written = readWrittenPage(file);
        const source = pageFile(file);
        const page = loadPage(written);
        const right = rightPositions(written);
        const started = page.clock.now;
        checks.forEach((plan, n) => {
            if (n > 0)
                page.clock.now += 7 * 60000;
            positions(right, plan).forEach((marked, q) => {
                for (let r = 1; r <= 3; r++)
                    page.element(`R${q}${r}`).checked = r === marked;
            });
            page.element('anyCheck').onclick();
            if (n === 0) {
                assert.equal(page.element('resultBlock').hidden, false, 'the block shows after the first check');
                page.type('resultName', student);
                page.type('resultClass', className);
            }
        });
        const marked = positions(right, checks[0]);
        const rightCount = marked.filter((m, q) => m === right[q]).length;
        const count = right.length;
        return {
            text: page.element('resultText').value,
            title: written.title,
            source,
            row: {
                name: collapse(student), className: collapse(className), title: written.title,
                pageId: pageIdIn(source), firstCheck: localTime(started, zone), checks: checks.length,
                scored: true, right: rightCount, count, percent: Math.round((100 * rightCount) / count), remarks: [],
            },
        };
    } finally {
        if (zoneBefore === undefined)
            delete process.env.TZ;
        else
            process.env.TZ = zoneBefore;
    }
}

const FIELDS = ['name', 'className', 'title', 'pageId', 'firstCheck', 'checks', 'scored', 'right', 'count', 'percent',
                'remarks'];
const fieldsOf = row => Object.fromEntries(FIELDS.map(f => [f, row[f]]));

function table(pasted, sources) {
    const pages = sources.map(({ source, title }) => readPage(source, title));
    for (const page of pages)
        assert.equal(page.error, undefined, 'the results page takes the generated page');
    return classTable(findResults(pasted), pages).map(fieldsOf);
}

const byName = rows => [...rows].sort((a, b) => a.name.localeCompare(b.name));

const STUDENTS = [
    { name: 'three.htm, all right, one check', file: 'three', student: 'Иванова Мария', className: '7 «Б»',
      checks: ['RRR'] },
    { name: 'three.htm, some wrong, answers changed at later checks', file: 'three',
      student: '  Смирнов   "Шпион" ', className: ' 7 «Б» ', checks: ['RRV', 'RRR', 'RWV'] },
    { name: 'one.htm, none marked, then marked', file: 'one', student: "О'Нил Ёлкина", className: '10 «А»',
      checks: ['-', 'R'], zone: 'America/St_Johns' },
    { name: 'ten.htm, some wrong and some not marked', file: 'ten', student: 'Ёжиков Фёдор', className: '9 «В»',
      checks: ['RWRV-RRRWR', 'RRRRRRRRRR'], zone: 'Asia/Kathmandu' },
];

// As the text reaches the teacher: alone, or in a chat beside a classmate's
// text from the same page, with the chat's sender and time lines between.
function chat(texts) {
    return texts.map((text, i) => `Ученик ${i + 1}, [01.09.2026 14:${String(10 + i).padStart(2, '0')}]\n${text}\n`)
        .join('\n');
}
const DELIVERIES = [
    { name: 'as copied from the page', paste: ([text]) => text, both: false },
    { name: 'in a chat with a classmate', paste: chat, both: true },
    { name: 'in a chat with CR LF line ends', paste: texts => chat(texts).replace(/\n/g, '\r\n'), both: true },
    { name: 'in a chat quoted with "> " in a reply',
      paste: texts => chat(texts).split('\n').map(line => `> ${line}`).join('\n') + '\nСпасибо, получил.', both: true },
];

describe('a result text from a generated page, read by the results page', () => {
    let zoneBefore;
    before(() => {
        zoneBefore = process.env.TZ;
    });
    after(() => {
        if (zoneBefore === undefined)
            delete process.env.TZ;
        else
            process.env.TZ = zoneBefore;
    });

    for (const student of STUDENTS) {
        for (const delivery of DELIVERIES) {
            it(`${student.name}, ${delivery.name}`, () => {
                const sent = sendResult(student);
                const classmate = sendResult({ file: student.file, student: 'Петров Пётр', className: '8 «Г»',
                                               checks: ['W'.repeat(sent.row.count)] });
                const texts = delivery.both ? [sent.text, classmate.text] : [sent.text];
                const expected = delivery.both ? [sent.row, classmate.row] : [sent.row];
                assert.deepEqual(byName(table(delivery.paste(texts), [sent])), byName(expected));
            });
        }
    }

    it('three.htm: a text edited to a higher score says so and counts the answers', () => {
        const sent = sendResult(STUDENTS[1]);
        const { count } = sent.row;
        assert.ok(sent.row.right < count, 'the first check has a wrong answer');
        const edited = sent.text.replace(/^Результат: .*$/m, `Результат: ${count} из ${count} (100 %)`)
            .replace(/^Неверно: .*$/m, 'Неверно: нет');
        assert.notEqual(edited, sent.text);
        assert.deepEqual(table(edited, [sent]), [{
            ...sent.row,
            remarks: [`сообщение изменено вручную (в нём ${count} из ${count}, 100 %): засчитан результат по ответам`],
        }]);
    });

    it('a text from another generated page is not scored against the picked one', () => {
        const other = sendResult(STUDENTS[2]);
        const own = sendResult(STUDENTS[0]);
        assert.notEqual(other.row.pageId, own.row.pageId);
        const rows = table(chat([other.text, own.text]), [own]);
        assert.deepEqual(rows, [own.row, {
            ...fieldsOf(other.row), scored: false, right: undefined, count: undefined, percent: undefined,
            remarks: [`результат теста «${other.title}» (страница ${other.row.pageId}), страница которого не выбрана: ` +
                      'не засчитан'],
        }]);
    });
});

// The answers to a контрольная from a generated page without a key, read
// back by the results page with the ordinary page of the same generation:
// the page without a key marked and handed in by its own script, the text
// scored, marked and analysed. The expected figures come from the labels.
function handIn({ file, student, className, plan, zone = 'Europe/Moscow' }) {
    const zoneBefore = process.env.TZ;
    process.env.TZ = zone;
    try {
        const ordinary = readWrittenPage(file);
        const keyless = readWrittenPage(`${file} (контрольная)`);
        const page = loadPage(keyless, { random: () => 0.5 });
        const right = rightPositions(ordinary);
        const marked = positions(right, plan);
        page.handIn(marked.map(place => (place === 0 ? '-' : String(place))).join(''));
        page.type('resultName', student);
        page.type('resultClass', className);
        return { text: page.element('resultText').value, right, marked, handedIn: localTime(page.clock.now, zone),
                 title: ordinary.title, source: pageFile(file) };
    } finally {
        if (zoneBefore === undefined)
            delete process.env.TZ;
        else
            process.env.TZ = zoneBefore;
    }
}

describe('the answers to a контрольная from a generated page without a key, read by the results page', () => {
    const CLASS = [
        { file: 'three', student: 'Иванова Мария', className: '7 «Б»', plan: 'RWR' },
        { file: 'three', student: 'Петров Пётр', className: '7Б', plan: 'R-V', zone: 'Asia/Kathmandu' },
        { file: 'ten', student: 'Ёжиков Фёдор', className: '9 «В»', plan: 'RWRV-RRRWR' },
    ];
    for (const delivery of DELIVERIES) {
        it(`three.htm and ten.htm, ${delivery.name}`, () => {
            const sent = CLASS.map(handIn);
            const texts = delivery.both ? sent.map(s => s.text) : [sent[0].text];
            const pages = ['three', 'ten'].map(file => {
                const { source, title } = sent.find(s => s.source === pageFile(file));
                return { ...readPage(source, title), questions: Array.from({ length: file === 'ten' ? 10 : 3 },
                                                                           (_, q) => `Вопрос ${q + 1}`) };
            });
            const rows = classTable(findResults(delivery.paste(texts)), pages);
            markRows(rows, DEFAULT_THRESHOLDS);
            const expected = sent.slice(0, texts.length).map(s => {
                const rightCount = s.marked.filter((m, q) => m === s.right[q]).length;
                const percent = Math.round((100 * rightCount) / s.right.length);
                return [s.text.split('\n')[1].slice('Ученик: '.length), 'контрольная', s.handedIn,
                        `${rightCount} из ${s.right.length}`, percent, markOf(percent, DEFAULT_THRESHOLDS)];
            });
            assert.deepEqual(byName(rows.map(row => ({ name: row.name, cells: [row.name, cellsOf(row)[6], row.firstCheck,
                                                                                cellsOf(row)[2], row.percent, row.mark],
                                                       remarks: row.remarks }))),
                             byName(expected.map(cells => ({ name: cells[0], cells, remarks: [] }))));
            // Each answer counted under its question where the student put it.
            const [three] = pages;
            const analysis = itemAnalysis(countedRows(rows, three), three);
            const ofThree = sent.slice(0, texts.length).filter(s => s.right.length === 3);
            assert.deepEqual(analysis.questions.map(question => [question.right, question.chosen, question.none]),
                             [0, 1, 2].map(q => {
                                 const chosen = [1, 2, 3].map(r => ofThree.filter(s => s.marked[q] === r).length);
                                 return [ofThree.filter(s => s.marked[q] === s.right[q]).length, chosen,
                                         ofThree.filter(s => s.marked[q] === 0).length];
                             }));
        });
    }

    it('is not scored with the page without a key picked, which says which page to pick', () => {
        const [sent] = CLASS.map(handIn);
        const keyless = readPage(pageFile('three (контрольная)'), sent.title);
        assert.deepEqual(keyless, { error: 'keyless' });
        const rows = classTable(findResults(sent.text), []);
        assert.deepEqual(rows.map(row => [row.scored, row.remarks]), [[false, [
            `ответы на контрольную «${sent.title}» (страница ${pageIdIn(sent.source)}), страница теста которой не ` +
            'выбрана: не засчитаны']]]);
    });
});
