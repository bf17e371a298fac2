// The page without a key, run by its own script: it shows what the page that
// checks itself shows under the same radio ids, in an order of each load's
// own; it takes the answers once, fixes them, says when, and gives the text
// to send, with the answers in the places of the page that checks itself;
// and it never says how right they are.

import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { loadPage, readPage } from './lib/pagescript.mjs';

// 1 September 2026, 10:15 UTC, the fake page's clock, is 20:15 there.
const ZONE = 'Asia/Vladivostok';
const HANDED_IN = '01.09.2026 20:15';
const QUESTION = 'Сдать ответы? Изменить их после этого будет нельзя.';
const NOTE = `Ответы сданы ${HANDED_IN}. Результат сообщит учитель.`;
// Words of the page that checks itself about how right the answers are.
const CORRECTNESS = /Правильн|неверн|Неверно|Результат:|%|из \d/;

const keylessOf = name => `${name} (контрольная)`;

// A random source of its own for each seed (mulberry32), so a failure repeats.
function seeded(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

function submission(page, { name = 'не указано', className = 'не указано', answers }) {
    return [
        `Вопроник: ответы на контрольную «${page.title}»`,
        `Ученик: ${name}`,
        `Класс: ${className}`,
        `Сдано: ${HANDED_IN} (UTC+10:00)`,
        `Ответы: ${answers} · страница ${page.pageId}`,
    ].join('\n');
}

function radios(page, count) {
    return [...Array(count).keys()].flatMap(q => [1, 2, 3].map(r => page.element(`R${q}${r}`)));
}

describe('the page without a key', () => {
    let zoneBefore;
    before(() => {
        zoneBefore = process.env.TZ;
        process.env.TZ = ZONE;
    });
    after(() => {
        if (zoneBefore === undefined)
            delete process.env.TZ;
        else
            process.env.TZ = zoneBefore;
    });

    for (const name of ['one', 'three', 'ten']) {
        it(`${keylessOf(name)}.htm: the questions, count and identifier of ${name}.htm, and no key`, () => {
            const page = readPage(name);
            const keyless = readPage(keylessOf(name));
            assert.deepEqual([page.kind, keyless.kind], ['checking', 'keyless']);
            assert.equal(keyless.key, null);
            assert.equal(keyless.title, page.title);
            assert.equal(keyless.questionCount, page.questionCount);
            assert.equal(keyless.pageId, page.pageId);
            assert.deepEqual(keyless.labels, page.labels);
        });
    }

    it('each load shows every question and answer once, in an order of its own', () => {
        const source = readPage(keylessOf('ten'));
        const orders = [1, 2, 3, 4].map(seed => loadPage(source, { random: seeded(seed) }).shown());
        for (const shown of orders) {
            assert.deepEqual(shown.map(s => s.q).sort((a, b) => a - b), [...Array(10).keys()]);
            for (const { places } of shown)
                assert.deepEqual([...places].sort(), [1, 2, 3]);
        }
        assert.equal(new Set(orders.map(shown => JSON.stringify(shown))).size, orders.length, 'four loads, four orders');
    });

    // With every draw the same, the order is worked out by hand: a draw of 0
    // takes the first of those left each time, a draw just under 1 the last.
    const DRAWS = [
        { name: 'every draw 0', random: () => 0, questions: [1, 2, 0], places: [2, 3, 1] },
        { name: 'every draw just under 1', random: () => 0.9999, questions: [0, 1, 2], places: [1, 2, 3] },
    ];
    for (const { name, random, questions, places } of DRAWS) {
        it(`three: ${name}`, () => {
            const shown = loadPage(readPage(keylessOf('three')), { random }).shown();
            assert.deepEqual(shown, questions.map(q => ({ q, places })));
        });
    }

    it('every order of three answers, and every place of ten questions, comes as often', () => {
        const page = loadPage(readPage(keylessOf('three')));
        const random = seeded(35);
        const orders = new Map();
        const runs = 60000;
        for (let n = 0; n < runs; n++) {
            const order = page.context.handInOrder(3, random).join('');
            orders.set(order, (orders.get(order) ?? 0) + 1);
        }
        assert.deepEqual([...orders.keys()].sort(), ['012', '021', '102', '120', '201', '210']);
        for (const [order, count] of orders)
            assert.ok(Math.abs(count - runs / 6) < runs / 60, `${order}: ${count} of ${runs}`);
        const places = Array.from({ length: 10 }, () => Array(10).fill(0));
        for (let n = 0; n < 20000; n++)
            page.context.handInOrder(10, random).forEach((question, place) => places[question][place]++);
        places.forEach((row, question) => row.forEach((count, place) =>
            assert.ok(Math.abs(count - 2000) < 300, `question ${question + 1} at place ${place + 1}: ${count} of 20000`)));
    });

    it('a declined hand-in changes nothing', () => {
        const page = loadPage(readPage(keylessOf('three')), { confirm: false });
        page.handIn('12-');
        assert.deepEqual(page.questions, [QUESTION]);
        assert.equal(radios(page, 3).some(r => r.disabled), false);
        assert.equal(page.element('handIn').disabled, false);
        assert.equal(page.context.document.all.rez.value, '');
        assert.equal(page.attributes['data-log'], undefined);
        assert.equal(page.element('resultBlock').hidden, true);
    });

    const HAND_INS = [
        { page: 'one', places: '3', answers: '3' },
        { page: 'three', places: '12-', answers: '1-2-0' },
        { page: 'three', places: '---', answers: '0-0-0' },
        { page: 'ten', places: '3-21-3312-', answers: '3-0-2-1-0-3-3-1-2-0' },
    ];
    for (const { page: name, places, answers } of HAND_INS) {
        it(`${keylessOf(name)}.htm handed in as ${places}: fixed, said, and the answers in the places of ${name}.htm`, () => {
            const source = readPage(keylessOf(name));
            const page = loadPage(source, { random: seeded(places.length) });
            page.handIn(places);
            assert.deepEqual(page.questions, [QUESTION]);
            assert.deepEqual(page.alerts, []);
            const all = radios(page, source.questionCount);
            assert.ok(all.every(r => r.disabled), 'every radio fixed');
            assert.deepEqual(all.filter(r => r.checked).map(r => r.id),
                             [...places].flatMap((p, q) => (p === '-' ? [] : [`R${q}${p}`])), 'the marks kept');
            assert.equal(page.element('handIn').disabled, true);
            assert.equal(page.context.document.all.rez.value, NOTE);
            assert.equal(page.attributes['data-log'], NOTE);
            assert.equal(page.element('resultBlock').hidden, false);
            assert.equal(page.element('resultText').value, submission(source, { answers }));

            page.type('resultName', ' Иванова  Мария ');
            page.type('resultClass', '10 «Б» (профильный)');
            const text = submission(source, { name: 'Иванова Мария', className: '10 «Б» (профильный)', answers });
            assert.equal(page.element('resultText').value, text);
            const link = page.element('resultMail').href;
            assert.equal(decodeURIComponent(/subject=([^&]*)/.exec(link)[1]), `Ответы на контрольную «${source.title}»`);
            assert.equal(decodeURIComponent(/&body=(.*)$/.exec(link)[1]), text.replace(/\n/g, '\r\n'));
            for (const said of [page.context.document.all.rez.value, page.element('resultText').value, page.element('resultNote').textContent])
                assert.doesNotMatch(said, CORRECTNESS);
        });
    }

    it('the answers are the ones handed in, whatever is marked later', () => {
        const source = readPage(keylessOf('three'));
        const page = loadPage(source);
        page.handIn('123');
        page.element('R01').checked = false;
        page.element('R03').checked = true;
        page.type('resultName', 'Иванова Мария');
        assert.match(page.element('resultText').value, /^Ответы: 1-2-3 · /m);
    });

    it('a reload starts empty, whatever the browser fills in again', () => {
        const page = loadPage(readPage(keylessOf('three')), {
            refill: (byId, byName) => {
                byId.R01.checked = true;
                for (const id of ['R01', 'R02', 'R03', 'handIn'])
                    byId[id].disabled = true;
                byName.rez.value = NOTE;
            },
        });
        assert.deepEqual(radios(page, 3).map(r => [r.checked, r.disabled]), Array(9).fill([false, false]));
        assert.equal(page.element('handIn').disabled, false);
        assert.equal(page.context.document.all.rez.value, '');
        assert.equal(page.element('resultBlock').hidden, true);
    });
});
