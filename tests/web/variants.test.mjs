// The variants of a test on paper (results/variants.js) in node: the rules
// over a table of tests, keys and seeds, and the same variants whether the
// file is loaded as the results page loads it (a classic script) or as a
// written variants document carries it (in its own script element).

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

import { pagesFolder } from './lib/pagescript.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const require = createRequire(import.meta.url);
const SOURCE = path.join(root, 'results/variants.js');
const V = require(SOURCE);

const DOCUMENT_SCRIPT = /<script>\r\n((?:(?!<script>)[\s\S])*?)<\/script>\r\n<\/body>/;
const TEMPLATE = /^<template id=test data-page-id="([0-9a-f]{8})" data-seed="(\d+)" data-key="([\d,]*)">\r$/m;

function factorial(n) {
    return n <= 1 ? 1 : n * factorial(n - 1);
}

// Keys of each kind a page can have: every right answer first, all in one
// place, and spread over the three.
function keysOf(count) {
    const cycled = Array.from({ length: count }, (_, q) => (q % 3) + 1);
    return [
        { kind: 'all first', key: Array(count).fill(1) },
        { kind: 'all third', key: Array(count).fill(3) },
        { kind: 'cycled', key: cycled },
        { kind: 'drawn', key: cycled.map((_, q) => [2, 3, 1, 1, 3, 2, 2, 1, 3, 3][q]) },
    ];
}

const SEEDS = [0, 1, 2576980377, 4294967295];
const CASES = [1, 2, 4, 8].flatMap(shown => [1, 3, 10].flatMap(count => keysOf(count).flatMap(({ kind, key }) =>
    SEEDS.map(seed => ({ shown, count, kind, key, seed })))));

function lettersCounted(variant) {
    const counts = [0, 0, 0];
    for (const item of variant.questions)
        counts[item.right]++;
    return counts;
}

function rightLetter(variant, question) {
    return variant.questions.find(item => item.question === question).right;
}

function assertShape(variant, key, what) {
    assert.deepEqual(variant.questions.map(item => item.question).sort((a, b) => a - b),
                     key.map((_, q) => q), `${what}: every question once`);
    for (const item of variant.questions) {
        assert.deepEqual([...item.places].sort(), [1, 2, 3], `${what}: the page's three answers`);
        assert.equal(item.places[item.right], key[item.question], `${what}: the right letter names the right answer`);
    }
}

describe('variants: the rules', () => {
    for (const { shown, count, kind, key, seed } of CASES) {
        it(`${shown} variant(s) of ${count} question(s), key ${kind}, seed ${seed}`, () => {
            const variants = V.variantsOf(key, seed).slice(0, shown);
            variants.forEach((variant, v) => {
                assert.equal(variant.number, v + 1);
                assertShape(variant, key, `variant ${v + 1}`);
            });
            // Variant 1 is the page as it stands.
            assert.deepEqual(variants[0].questions, key.map((right, q) => ({ question: q, places: [1, 2, 3], right: right - 1 })));
            // No two orders alike while there are orders enough.
            const orders = new Set(variants.map(variant => variant.questions.map(item => item.question).join()));
            assert.equal(orders.size, Math.min(shown, factorial(count)), 'different question orders');
            if (shown < 2)
                return;
            // No question keeps its letter in every variant: variant 2 moves them all.
            key.forEach((_, q) => assert.notEqual(rightLetter(variants[1], q), rightLetter(variants[0], q),
                                                  `question ${q + 1} has the same right letter in variants 1 and 2`));
            // The right letters spread over А, Б, В in each variant but the page's.
            const spread = counts => Math.max(...counts) - Math.min(...counts);
            for (const variant of variants.slice(1)) {
                const counts = lettersCounted(variant);
                if (count > 1)
                    assert.ok(Math.max(...counts) < count, `variant ${variant.number}: one letter right throughout`);
                // Where the page has a letter for every question, variant 2 has
                // the two others to share them.
                const even = variant.number === 2 && kind.startsWith('all') ? 2 : 1;
                const shared = even === 2 ? counts.filter((_, l) => l !== key[0] - 1) : counts;
                assert.ok(spread(shared) <= 1, `variant ${variant.number}: right letters ${counts} not spread`);
            }
        });
    }

    it('gives the same variants for the same seed, others for another', () => {
        const key = keysOf(10)[3].key;
        assert.deepEqual(V.variantsOf(key, 77), V.variantsOf(key, 77));
        assert.notDeepEqual(V.variantsOf(key, 77).slice(1), V.variantsOf(key, 78).slice(1));
    });

    it('gives eight variants of a test without questions, and of one question as many layouts as there are', () => {
        assert.deepEqual(V.variantsOf([], 5).map(variant => variant.questions), Array(8).fill([]));
        const layouts = new Set(V.variantsOf([2], 5).map(variant => variant.questions[0].places.join('')));
        assert.equal(layouts.size, 6, 'one question has six orders of its answers');
    });

    // Sheets printed from a document must score the same in every later
    // version: a change of the rule shows here first.
    it('keeps the rule of the documents already printed', () => {
        const variants = V.variantsOf([1, 2, 3, 1, 2, 3, 1, 2, 3, 1], 2576980377);
        assert.deepEqual(variants.map(variant => V.keyLetters(variant).join('')), [
            'АБВАБВАБВА', 'ААБАВАВББВ', 'ВАББАВБВВА', 'ВБАББАВБАВ',
            'БАББАВАБВВ', 'ВАБААББВВВ', 'БВВВААББАА', 'БАББАВАВВА',
        ]);
        assert.deepEqual(variants[1].questions.map(item => item.question), [8, 1, 2, 4, 9, 7, 3, 6, 5, 0]);
    });

    it('names a variant by its number and the start of the page identifier', () => {
        assert.equal(V.variantCode(2, '1c5d2a3b'), 'В2 · 1c5d');
        assert.deepEqual(V.LETTERS, ['А', 'Б', 'В']);
        assert.equal(V.MAX_VARIANTS, 8);
    });
});

// The file run as a classic script, as <script src> runs it: it sets a global.
function asClassicScript(source, context) {
    vm.runInContext(source, vm.createContext(context), { filename: 'classic-script.js' });
    return context.VopronikVariants;
}

function writtenDocument(name) {
    const source = readFileSync(path.join(pagesFolder(), `${name} (варианты).htm`), 'latin1');
    const [, pageId, seed, key] = TEMPLATE.exec(source);
    return { script: DOCUMENT_SCRIPT.exec(source)[1], pageId, seed: Number(seed), key: key.split(',').map(Number) };
}

describe('variants: one rule for the document and the results page', () => {
    for (const name of ['one', 'three', 'ten', 'pictures']) {
        it(`${name} (варианты).htm computes what the results page computes`, () => {
            const document = writtenDocument(name);
            const listened = [];
            // The document draws its sheets once it is parsed; here it is not.
            const page = { document: { addEventListener: type => listened.push(type) } };
            page.window = page;
            const inDocument = asClassicScript(document.script, page);
            assert.deepEqual(listened, ['DOMContentLoaded']);
            const inResults = asClassicScript(readFileSync(SOURCE, 'utf8'), {});
            for (const seed of [document.seed, 0, 4294967295]) {
                const expected = V.variantsOf(document.key, seed);
                assert.deepEqual(JSON.parse(JSON.stringify(inDocument.variantsOf(document.key, seed))), expected);
                assert.deepEqual(JSON.parse(JSON.stringify(inResults.variantsOf(document.key, seed))), expected);
            }
            assert.equal(inDocument.variantCode(3, document.pageId), V.variantCode(3, document.pageId));
        });
    }
});
