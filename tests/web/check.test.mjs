// The page's check alone, with no LMS: each answer marked right or wrong
// against the key, the count said and logged with the time, the log copied
// into the body for print; a declined question changes nothing.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';

import { loadPage, readPage } from './lib/pagescript.mjs';

const RIGHT = ' Правильно ';
const WRONG = ' Ответ неверен ';

const CASES = [
    { page: 'one', plan: 'R', right: 1 },
    { page: 'three', plan: 'RW-', right: 1 },
    { page: 'three', plan: '---', right: 0 },
    { page: 'ten', plan: 'RRWR-VRRVR', right: 6 },
];

describe('the check alone', () => {
    for (const c of CASES) {
        it(`${c.page}.htm checked as ${c.plan}: ${c.right} right`, () => {
            const page = loadPage(readPage(c.page));
            page.check(c.plan);
            assert.deepEqual(page.questions, ['Проверить выполненный тест?']);
            assert.deepEqual(page.results(), [...c.plan].map(mark => (mark === 'R' ? RIGHT : WRONG)));
            assert.deepEqual(page.alerts, [`Правильных ответов: ${c.right}.`]);
            const wrong = c.plan.length - c.right;
            const time = new page.context.Date().toTimeString().slice(0, 8);
            assert.deepEqual(page.log(), [`Правильных: ${c.right} ошибок: ${wrong}, время: ${time}.`]);
            assert.equal(page.attributes['data-log'], `${page.log().join('\n')}\n`);
        });
    }

    it('three.htm: a second check adds its own line, counted afresh', () => {
        const page = loadPage(readPage('three'));
        page.check('RW-');
        page.clock.now += 61000;
        page.check('RRR');
        const time = new page.context.Date().toTimeString().slice(0, 8);
        assert.equal(page.log().length, 2);
        assert.equal(page.log()[1], `Правильных: 3 ошибок: 0, время: ${time}.`);
    });

    it('three.htm: a declined question leaves the page as it was', () => {
        const page = loadPage(readPage('three'), { confirm: false });
        page.check('RRR');
        assert.deepEqual(page.results(), Array(3).fill(' Не проверено'));
        assert.deepEqual(page.alerts, []);
        assert.deepEqual(page.log(), []);
        assert.equal(page.attributes['data-log'], undefined);
    });
});
