// The block for sending the result, run by the page's own script: hidden
// until a confirmed check, then its text follows the fields and the checks,
// the letter's link is there while it is short enough, and «Поделиться» only
// where the browser shares.

import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { loadPage, readPage } from './lib/pagescript.mjs';

// 1 September 2026, 10:15 UTC, the fake page's clock, is 20:15 there.
const ZONE = 'Asia/Vladivostok';
const FIRST_CHECK = 'Первая проверка: 01.09.2026 20:15 (UTC+10:00)';

function pageIdOf(page) {
    return /^var pageId="([0-9a-f]{8})"\r$/m.exec(page.script)[1];
}

// The marks' positions as the fake marks them: R the key, W and V the first
// and second other position.
function positions(page, plan) {
    return [...plan].map((mark, q) => {
        if (mark === '-')
            return 0;
        const wrong = [1, 2, 3].filter(r => r !== page.key[q]);
        return { R: page.key[q], W: wrong[0], V: wrong[1] }[mark];
    });
}

function text(page, { name = 'не указано', className = 'не указано', plan, right, wrong, checks }) {
    const count = plan.length;
    return [
        `Вопроник: результат теста «${page.title}»`,
        `Ученик: ${name}`,
        `Класс: ${className}`,
        FIRST_CHECK,
        `Результат: ${right} из ${count} (${Math.round((100 * right) / count)} %)`,
        `Неверно: ${wrong}`,
        `Проверок: ${checks}`,
        `Ответы: ${positions(page, plan).join('-')} · страница ${pageIdOf(page)}`,
    ].join('\n');
}

describe('the block for sending the result', () => {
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

    it('stays hidden while no check is confirmed', () => {
        const page = loadPage(readPage('three'), { confirm: false });
        page.check('RRR');
        assert.equal(page.element('resultBlock').hidden, true);
        assert.equal(page.element('resultText').value, '');
    });

    it('three.htm: shows the first check, follows the fields, counts later checks', () => {
        const source = readPage('three');
        const page = loadPage(source);
        page.check('RW-');
        const block = id => page.element(id);
        assert.deepEqual([block('resultBlock').hidden, block('resultAsk').hidden, block('resultShare').hidden, block('resultMail').hidden],
                         [false, false, true, false], 'block, request for the name, share, letter');
        assert.equal(block('resultText').value,
                     text(source, { plan: 'RW-', right: 1, wrong: '2, 3', checks: 1 }));

        page.type('resultName', '  Иванова   Мария ');
        page.type('resultClass', '7 «Б»');
        page.clock.now += 61000;
        page.check('RRV');
        page.check('RRR');
        const expected = text(source, { name: 'Иванова Мария', className: '7 «Б»', plan: 'RW-', right: 1, wrong: '2, 3', checks: 3 });
        assert.equal(block('resultText').value, expected);
        assert.equal(block('resultAsk').hidden, true, 'request for the name once both are given');
        const link = block('resultMail').href;
        assert.equal(decodeURIComponent(/&body=(.*)$/.exec(link)[1]), expected.replace(/\n/g, '\r\n'));

        page.type('resultName', 'Щ'.repeat(300));
        assert.deepEqual([block('resultMail').hidden, block('resultMail').href], [true, undefined], 'a letter too long');
        page.type('resultName', 'Иванова Мария');
        assert.equal(block('resultMail').hidden, false, 'the letter back');
    });

    it('ten.htm: nothing marked, and «Поделиться» where the browser shares', () => {
        const source = readPage('ten');
        const page = loadPage(source);
        page.context.navigator.share = () => Promise.resolve();
        page.check('----------');
        assert.equal(page.element('resultShare').hidden, false);
        assert.equal(page.element('resultText').value,
                     text(source, { plan: '----------', right: 0, wrong: '1, 2, 3, 4, 5, 6, 7, 8, 9, 10', checks: 1 }));
    });
});

// Edits of the block that once slipped past every test: each row below fails
// when its edit is made, on both kinds of page.
const COPIED = 'Скопировано';
const COPY_BY_HAND = 'Скопировать не удалось. Текст выделен: скопируйте его сами ' +
    '(Ctrl+C, на телефоне долгое нажатие на текст и «Копировать»).';
const KINDS = [
    { name: 'three.htm after a check', page: 'three', give: page => page.check('RW-') },
    { name: 'three (контрольная).htm handed in', page: 'three (контрольная)', give: page => page.handIn('12-') },
];

// The microtasks a promise's callbacks wait in.
const settled = () => new Promise(resolve => setImmediate(resolve));

describe('the block for sending the result, at its edges', () => {
    for (const kind of KINDS) {
        const shown = () => {
            const page = loadPage(readPage(kind.page));
            kind.give(page);
            return page;
        };

        it(`${kind.name}: a letter's link of 1,799 characters is offered, of 1,800 not`, () => {
            const page = shown();
            page.type('resultName', 'a');
            const shortest = page.element('resultMail').href.length;
            assert.ok(shortest < 1799, `a link of ${shortest} characters with a one-letter name`);
            for (const [length, offered] of [[1799, true], [1800, false], [1798, true], [1801, false]]) {
                page.type('resultName', 'a'.repeat(1 + length - shortest));
                const mail = page.element('resultMail');
                assert.deepEqual([mail.hidden, mail.href?.length], offered ? [false, length] : [true, undefined], `${length} characters`);
            }
        });

        // The copy command fails in the fake page, so the clipboard is asked.
        const CLIPBOARDS = [
            { how: 'written', writeText: () => Promise.resolve(), now: COPIED, later: COPIED },
            { how: 'refused', writeText: () => Promise.reject(new Error('refused')), now: COPY_BY_HAND, later: COPY_BY_HAND },
            { how: 'never answering', writeText: () => new Promise(() => {}), now: '', later: COPY_BY_HAND },
        ];
        for (const { how, writeText, now, later } of CLIPBOARDS) {
            it(`${kind.name}: a clipboard ${how} says so, and still 1.5 s later`, async () => {
                const page = shown();
                page.context.navigator.clipboard = { writeText };
                page.click('resultCopy');
                await settled();
                page.timers.advance(1499);
                assert.equal(page.element('resultNote').textContent, now, 'before the time limit');
                page.timers.advance(1);
                await settled();
                assert.equal(page.element('resultNote').textContent, later, 'at the time limit');
                page.timers.advance(60000);
                assert.equal(page.element('resultNote').textContent, later, 'a minute later');
            });
        }

        const TYPED = [
            { name: '', className: '', asks: true },
            { name: 'Иванова Мария', className: '', asks: true },
            { name: '', className: '7 «Б»', asks: true },
            { name: ' \t ', className: '7 «Б»', asks: true },
            { name: 'Иванова Мария', className: '7 «Б»', asks: false },
        ];
        it(`${kind.name}: the request for name and class stays until both are typed`, () => {
            const page = shown();
            for (const { name, className, asks } of TYPED) {
                page.type('resultName', name);
                page.type('resultClass', className);
                assert.equal(page.element('resultAsk').hidden, !asks, `name «${name}», class «${className}»`);
            }
        });

        it(`${kind.name}: a lone surrogate in the name takes the letter away, the text follows`, () => {
            const page = shown();
            page.type('resultName', 'Иванова Мария');
            assert.equal(page.element('resultMail').hidden, false);
            page.type('resultName', 'Иванова \ud800');
            assert.match(page.element('resultText').value, /^Ученик: Иванова \ud800$/m);
            assert.deepEqual([page.element('resultMail').hidden, page.element('resultMail').href], [true, undefined]);
            page.type('resultName', 'Иванова Мария');
            assert.match(decodeURIComponent(page.element('resultMail').href), /Ученик: Иванова Мария/);
        });
    }
});
