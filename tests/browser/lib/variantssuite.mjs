// The variants document, «<name> (варианты).htm», as a teacher uses it: on
// screen the panel and the sheets of the variants chosen, each as the
// variant rule of results/variants.js lays it out for the file's seed, the
// key behind its button; only its own script runs, whatever the items hold.
// Printed where the engine prints: each variant from a new sheet with its
// header and name lines, no question cut, the answer grid framed by four
// solid marks, two sheets a variant for ten questions of the examples'
// length, and the key sheet only when ticked, its letters the rule's.
//
// Sessions: the shape in pagesuite.mjs, with pdf() where the engine prints.

import { it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { flat, printedImages, readPrinted } from './printed.mjs';
import { NAME_LINES, PAPERS, assertMargins, assertPaper } from './printsuite.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);
const V = require(path.resolve(here, '..', '..', '..', 'results/variants.js'));

const CASE_TIMEOUT = { timeout: 90000 };
const SETTLE_MS = 500;
const TEMPLATE = /^<template id=test data-page-id="([0-9a-f]{8})" data-seed="(\d+)" data-key="([\d,]*)">\r$/m;
const ITEM = /^<div class=(question|answer)>(.*)<\/div>\r$/gm;
// A corner mark is a solid square of 5 mm, 14.2 pt.
const MARK = { least: 11, most: 17, filled: 0.9 };

function shownText(markup) {
    return markup.replace(/<[^<>]*>/g, '')
        .replace(/&#(\d+);/g, (_, code) => String.fromCodePoint(Number(code)))
        .replace(/&nbsp;/g, '\u00a0').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
}

// What the file holds, read apart from the browser, and the variants the
// results page would compute from it.
function documentFile(pagesDir, name) {
    const source = readFileSync(path.join(pagesDir, `${name} (варианты).htm`), 'latin1');
    const [, pageId, seed, key] = TEMPLATE.exec(source);
    const questions = [];
    for (const [, kind, markup] of source.matchAll(ITEM)) {
        if (kind === 'question')
            questions.push({ text: shownText(markup), answers: [] });
        else
            questions[questions.length - 1].answers.push(shownText(markup));
    }
    const keyPlaces = key ? key.split(',').map(Number) : [];
    return { pageId, questions, variants: V.variantsOf(keyPlaces, Number(seed)) };
}

// A variant's sheet as it must show: its header, and its questions in its
// order with their answers under «А», «Б», «В».
function expectedSheet(file, variant) {
    return {
        head: `Вариант ${variant.number}`,
        code: V.variantCode(variant.number, file.pageId),
        questions: variant.questions.map(shown => ({
            text: file.questions[shown.question].text,
            answers: shown.places.map((place, letter) =>
                `${V.LETTERS[letter]})${file.questions[shown.question].answers[place - 1]}`),
        })),
        grid: variant.questions.map((_, n) => `${n + 1}АБВ`),
    };
}

// Runs in the document: what the teacher sees.
export function readScreen() {
    const shown = element => element && getComputedStyle(element).display !== 'none';
    const text = element => element ? element.textContent : null;
    return {
        count: document.getElementById('variantCount').value,
        printKey: document.getElementById('printKey').checked,
        keyShown: shown(document.getElementById('key')),
        keyButton: document.getElementById('showKey').textContent,
        keyExpanded: document.getElementById('showKey').getAttribute('aria-expanded'),
        sheets: Array.from(document.querySelectorAll('section.variant'), section => ({
            title: text(section.querySelector('h1')),
            head: text(section.querySelector('.variant-head span')),
            code: text(section.querySelector('.variant-head .code')),
            nameLines: text(section.querySelector('.name-lines')),
            questions: Array.from(section.querySelectorAll('.questions > li'), li => ({
                text: text(li.querySelector('.question')),
                answers: Array.from(li.querySelectorAll('.answers > li'), answer => answer.textContent),
            })),
            grid: Array.from(section.querySelectorAll('.grid tr'), tr => tr.textContent),
            gridCode: text(section.querySelector('.grid-code')),
            marks: section.querySelectorAll('.grid .mark').length,
        })),
        key: Array.from(document.querySelectorAll('#key tbody tr'), tr => Array.from(tr.cells, cell => cell.textContent)),
        codes: text(document.querySelector('#key .codes')),
    };
}

function setCount(value, commit) {
    const field = document.getElementById('variantCount');
    field.value = value;
    field.dispatchEvent(new Event('input', { bubbles: true }));
    if (commit)
        field.dispatchEvent(new Event('change', { bubbles: true }));
}

function assertSheets(screen, file, count, what) {
    assert.equal(screen.sheets.length, count, `${what}: variants shown`);
    screen.sheets.forEach((sheet, v) => {
        const expected = expectedSheet(file, file.variants[v]);
        assert.deepEqual([sheet.head, sheet.code, sheet.gridCode], [expected.head, expected.code, expected.code],
                         `${what}: variant ${v + 1}'s header`);
        assert.deepEqual(sheet.questions, expected.questions, `${what}: variant ${v + 1}'s questions`);
        assert.deepEqual(sheet.grid, expected.grid, `${what}: variant ${v + 1}'s grid`);
        assert.equal(sheet.marks, 4, `${what}: variant ${v + 1}'s corner marks`);
        assert.equal(sheet.nameLines.split('\n').length, NAME_LINES.length, `${what}: name lines`);
        sheet.nameLines.split('\n').forEach((line, n) => assert.match(line, NAME_LINES[n]));
    });
    assert.deepEqual(screen.key, file.variants.slice(0, count).map(variant =>
        [`Вариант ${variant.number}`, ...V.keyLetters(variant)]), `${what}: the key`);
    assert.equal(screen.codes, 'Коды вариантов: ' + file.variants.slice(0, count)
        .map(variant => V.variantCode(variant.number, file.pageId)).join(', '), `${what}: the codes under the key`);
}

// The solid squares of a printed sheet, boxes in points: its dark areas of
// a corner mark's size that ink fills.
function solidSquares(image, scale) {
    const { width, height, grey } = image;
    const seen = new Uint8Array(width * height);
    const squares = [];
    for (let start = 0; start < grey.length; start++) {
        if (seen[start] || grey[start] >= 128)
            continue;
        const stack = [start];
        seen[start] = 1;
        let count = 0;
        let [xMin, yMin, xMax, yMax] = [width, height, 0, 0];
        while (stack.length) {
            const at = stack.pop();
            const x = at % width;
            const y = (at - x) / width;
            count++;
            [xMin, yMin, xMax, yMax] = [Math.min(xMin, x), Math.min(yMin, y), Math.max(xMax, x), Math.max(yMax, y)];
            for (const next of [at - 1, at + 1, at - width, at + width]) {
                const nx = next % width;
                if (next >= 0 && next < grey.length && Math.abs(nx - x) <= 1 && !seen[next] && grey[next] < 128) {
                    seen[next] = 1;
                    stack.push(next);
                }
            }
        }
        const [w, h] = [(xMax - xMin + 1) / scale, (yMax - yMin + 1) / scale];
        const filled = count / ((xMax - xMin + 1) * (yMax - yMin + 1));
        if (w >= MARK.least && w <= MARK.most && h >= MARK.least && h <= MARK.most && filled >= MARK.filled)
            squares.push({ xMin: xMin / scale, yMin: yMin / scale, xMax: (xMax + 1) / scale, yMax: (yMax + 1) / scale });
    }
    return squares;
}

// Four squares at the corners of one rectangle, with the grid's lines inside it.
function assertFramed(page, lines, what) {
    const squares = solidSquares(page.image, page.image.width / page.width);
    assert.equal(squares.length, 4, `${what}: ${squares.length} solid corner marks on the grid's sheet`);
    const left = Math.min(...squares.map(s => s.xMin));
    const right = Math.max(...squares.map(s => s.xMax));
    const top = Math.min(...squares.map(s => s.yMin));
    const bottom = Math.max(...squares.map(s => s.yMax));
    for (const s of squares) {
        assert.ok(Math.abs(s.xMin - left) < 1 || Math.abs(s.xMax - right) < 1, `${what}: a mark off the frame's sides`);
        assert.ok(Math.abs(s.yMin - top) < 1 || Math.abs(s.yMax - bottom) < 1, `${what}: a mark off the frame's top and foot`);
    }
    for (const line of lines)
        assert.ok(line.xMin > left && line.xMax < right && line.yMin > top && line.yMax < bottom,
                  `${what}: "${line.text}" outside the marks`);
}

// A sheet's text as rows from its top: pdftotext's lines that stand side
// by side joined left to right, as a header with its code on the right edge
// reads, or a grid's number beside its circles' smaller letters.
function rowsOf(page) {
    const rows = [];
    const middle = box => (box.yMin + box.yMax) / 2;
    const sideBySide = (a, b) => Math.abs(middle(a) - middle(b)) < Math.max(a.yMax - a.yMin, b.yMax - b.yMin) / 2;
    const lines = [...page.lines].sort((a, b) => middle(a) - middle(b) || a.xMin - b.xMin);
    for (const line of lines) {
        const row = rows.find(r => r.parts.some(part => sideBySide(part, line)));
        if (row) {
            row.parts.push(line);
            row.xMin = Math.min(row.xMin, line.xMin);
            row.xMax = Math.max(row.xMax, line.xMax);
            row.yMin = Math.min(row.yMin, line.yMin);
            row.yMax = Math.max(row.yMax, line.yMax);
        } else {
            rows.push({ ...line, parts: [line] });
        }
    }
    for (const row of rows)
        row.text = row.parts.sort((a, b) => a.xMin - b.xMin).map(part => part.text).join(' ');
    return rows.sort((a, b) => middle(a) - middle(b));
}

// Each variant's sheets, from the one that starts with its header to the
// next variant's, the key's or the end.
function variantSheets(pages, file, count, title) {
    const heads = file.variants.slice(0, count).map(variant =>
        flat(`Вариант ${variant.number}${V.variantCode(variant.number, file.pageId)}`));
    const starts = heads.map((head, v) => {
        const on = pages.map((page, n) => ({ n, rows: rowsOf(page).map(row => flat(row.text)) }))
            .filter(page => page.rows.includes(head));
        assert.equal(on.length, 1, `variant ${v + 1}'s header printed on ${on.length} sheets`);
        const lines = rowsOf(pages[on[0].n]).map(row => row.text);
        assert.deepEqual(lines.slice(0, 2).map(flat), [flat(title), head], `variant ${v + 1}: the sheet starts with its header`);
        NAME_LINES.forEach((pattern, n) => assert.match(lines[2 + n], pattern, `variant ${v + 1}: name line ${n + 1}`));
        return on[0].n;
    });
    starts.forEach((start, v) => assert.ok(v === 0 ? start === 0 : start > starts[v - 1], `variant ${v + 1} starts a sheet after the one before`));
    return starts.map((start, v) => pages.slice(start, v + 1 < count ? starts[v + 1] : undefined));
}

function assertVariantPrinted(sheets, file, variant, what) {
    const expected = expectedSheet(file, variant);
    const flats = sheets.map(page => rowsOf(page).map(row => flat(row.text)).join(''));
    expected.questions.forEach((question, n) => {
        const block = flat(`${n + 1}.${question.text}${question.answers.join('')}`);
        assert.equal(flats.filter(text => text.includes(block)).length, 1, `${what}: question ${n + 1} is not whole on one sheet: ${block}`);
    });
    const last = sheets[sheets.length - 1];
    const code = flat(expected.code);
    const gridLines = rowsOf(last).filter(row => /^\d+АБВ$/.test(flat(row.text)) || flat(row.text) === code);
    assert.deepEqual(gridLines.map(l => flat(l.text)), [code, ...expected.grid], `${what}: the grid on the variant's last sheet`);
    assertFramed(last, gridLines, what);
}

// ctx: { engine, session(), pagesDir, prints }
export function variantsCases(ctx) {
    const s = () => ctx.session();
    const url = name => pathToFileURL(path.join(ctx.pagesDir, `${name} (варианты).htm`)).href;
    const settle = () => new Promise(resolve => setTimeout(resolve, SETTLE_MS));

    it('ten (варианты).htm shows four variants as the rule lays them out, the key behind its button', CASE_TIMEOUT, async () => {
        const file = documentFile(ctx.pagesDir, 'ten');
        await s().load(url('ten'));
        let screen = await s().evaluate(readScreen);
        assert.deepEqual(await s().errors(), [], 'script errors');
        assert.deepEqual([screen.count, screen.printKey, screen.keyShown, screen.keyButton, screen.keyExpanded],
                         ['4', false, false, 'Показать ключ', 'false'], 'the panel as it opens');
        assert.equal(screen.sheets[0].title, 'Проверка знаний: 10 вопросов');
        assertSheets(screen, file, 4, 'four variants');

        await s().click('showKey');
        screen = await s().evaluate(readScreen);
        assert.deepEqual([screen.keyShown, screen.keyButton, screen.keyExpanded], [true, 'Скрыть ключ', 'true'], 'key shown');
        await s().click('showKey');
        screen = await s().evaluate(readScreen);
        assert.deepEqual([screen.keyShown, screen.keyButton], [false, 'Показать ключ'], 'key hidden again');
        assert.deepEqual(await s().errors(), [], 'script errors');
    });

    it('ten (варианты).htm draws the count typed, 1 to 8, and keeps the last good one', CASE_TIMEOUT, async () => {
        const file = documentFile(ctx.pagesDir, 'ten');
        await s().load(url('ten'));
        await s().evaluate(setCount, '8', true);
        assertSheets(await s().evaluate(readScreen), file, 8, 'eight variants');
        for (const typed of ['9', '0', '', '2.5', '-1']) {
            await s().evaluate(setCount, typed, false);
            assert.equal((await s().evaluate(readScreen)).sheets.length, 8, `"${typed}" typed`);
            await s().evaluate(setCount, typed, true);
            assert.equal((await s().evaluate(readScreen)).count, '8', `"${typed}" left: the count drawn is put back`);
        }
        await s().evaluate(setCount, '1', true);
        assertSheets(await s().evaluate(readScreen), file, 1, 'one variant');
        assert.deepEqual(await s().errors(), [], 'script errors');
    });

    it('hostile (варианты).htm runs none of what its items bring, which runs without the policy', CASE_TIMEOUT, async () => {
        const markers = () => Object.keys(window).filter(name => name.startsWith('hacked'));
        await s().load(url('hostile-unguarded'));
        await settle();
        assert.ok((await s().evaluate(markers)).length > 0, 'nothing of the items runs even without the policy');
        await s().load(url('hostile'));
        await settle();
        assert.deepEqual(await s().evaluate(markers), [], 'pieces of the items ran');
        assert.equal((await s().evaluate(readScreen)).sheets.length, 4, 'the document\'s own script draws');
    });

    if (!ctx.prints)
        return;

    for (const paper of PAPERS) {
        it(`example1 (варианты).htm: 4 variants printed on ${paper.paper}, two sheets each, the key only when ticked`, CASE_TIMEOUT, async () => {
            const file = documentFile(ctx.pagesDir, 'example1');
            await s().load(url('example1'));
            const title = (await s().evaluate(readScreen)).sheets[0].title;
            const pages = readPrinted(await s().pdf({ format: paper.paper, printBackground: true }));
            console.log(`# ${ctx.engine}: example1 (варианты).htm, 4 variants on ${paper.paper}: ${pages.length} sheet(s)`);
            assertPaper(pages, paper);
            assertMargins(pages);
            assert.ok(!pages.some(page => rowsOf(page).some(row => flat(row.text) === 'Ключ')), 'the key printed unticked');
            const sheets = variantSheets(pages, file, 4, title);
            sheets.forEach((own, v) => {
                assert.ok(own.length <= 2, `variant ${v + 1} takes ${own.length} sheets`);
                assertVariantPrinted(own, file, file.variants[v], `variant ${v + 1}`);
            });

            await s().click('printKey');
            const withKey = readPrinted(await s().pdf({ format: paper.paper, printBackground: true }));
            assert.equal(withKey.length, pages.length + 1, 'the key on a sheet of its own');
            const keyLines = rowsOf(withKey[withKey.length - 1]).map(row => flat(row.text));
            assert.deepEqual(keyLines.slice(0, 2), [flat(title), 'Ключ'], 'the key sheet\'s header');
            const printedKey = keyLines.map(line => /^Вариант(\d+)([АБВ]+)$/.exec(line)).filter(Boolean)
                .map(([, number, letters]) => [Number(number), letters]);
            assert.deepEqual(printedKey, file.variants.slice(0, 4).map(variant => [variant.number, V.keyLetters(variant).join('')]),
                             'the letters of the printed key');
            assert.ok(keyLines.includes(flat('Коды вариантов: ' + file.variants.slice(0, 4)
                .map(variant => V.variantCode(variant.number, file.pageId)).join(', '))), 'the codes under the key');
        });
    }

    it('pictures (варианты).htm printed: each picture on the sheet of its question', CASE_TIMEOUT, async () => {
        await s().load(url('pictures'));
        await s().evaluate(setCount, '1', true);
        const pdf = await s().pdf({ format: 'A4', printBackground: true });
        const sheets = readPrinted(pdf).map(page => flat(page.lines.map(l => l.text).join('')));
        const images = printedImages(pdf);
        // Variant 1 keeps the page's order: the raster pictures of questions 1 to 4.
        const sizes = ['3x2', '4x3', '5x4', '6x5'];
        sizes.forEach((size, q) => {
            const sheet = sheets.findIndex(text => text.includes(`${q + 1}.Вопрос${q + 1}`));
            assert.ok(sheet >= 0, `question ${q + 1} is not printed`);
            const printed = images.filter(image => image.size === size);
            assert.equal(printed.length, 1, `the ${size} picture printed ${printed.length} times`);
            assert.equal(printed[0].page, sheet + 1, `the ${size} picture is not on the sheet of question ${q + 1}`);
        });
    });
}
