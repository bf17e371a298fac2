// The results page's parser, scoring, marks and item analysis in node over
// a chat of 10,000 results, against a baseline measured beside it in
// alternating rounds: the one pass over the text that any reading of it
// makes, every whitespace run made one space (as the parser does it).
//   node tests/bench/results.mjs [ROUNDS]
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

import { TEN, classChat, root } from './lib/classchat.mjs';

const require = createRequire(import.meta.url);
const load = name => require(path.join(root, 'results', name));
const { collapse, findResults, readPage } = load('resultparser.js');
const { classTable, countedRows } = load('scoring.js');
const { markRows } = load('marks.js');
const { itemAnalysis } = load('analysis.js');
const { csv } = load('tableexport.js');

const rounds = Number(process.argv[2] ?? 15);
const page = readPage(readFileSync(TEN.file, 'latin1'), TEN.title);
const text = classChat({ results: 10000 });

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

function timed(fn) {
    const started = performance.now();
    const value = fn();
    return [performance.now() - started, value];
}

const steps = { parse: [], table: [], marks: [], analysis: [], csv: [], baseline: [] };
let rows = [];
for (let round = 0; round <= rounds; round++) {
    const [baseline] = timed(() => collapse(text).length);
    const [parse, found] = timed(() => findResults(text));
    const [table, made] = timed(() => classTable(found, [page]));
    const [marks] = timed(() => markRows(made, [90, 70, 50]));
    const [analysis] = timed(() => itemAnalysis(countedRows(made, page), page));
    const [saved] = timed(() => csv(made).length);
    // The first round warms the code up and is not counted.
    if (round === 0)
        continue;
    rows = made;
    Object.entries({ parse, table, marks, analysis, csv: saved, baseline }).forEach(([k, v]) => steps[k].push(v));
}

const ms = value => `${value.toFixed(1)} ms`;
const base = median(steps.baseline);
const total = ['parse', 'table', 'marks', 'analysis'].reduce((sum, step) => sum + median(steps[step]), 0);
console.log(`results page in node ${process.version}: ${rows.length} rows from ${(text.length / 1e6).toFixed(2)} M ` +
            `characters, median of ${rounds} rounds`);
for (const step of ['parse', 'table', 'marks', 'analysis', 'csv'])
    console.log(`  ${step.padEnd(9)} ${ms(median(steps[step])).padStart(10)}`);
console.log(`  ${'all four'.padEnd(9)} ${ms(total).padStart(10)}  (${(total / base).toFixed(2)}× the baseline, ` +
            `${ms(base)}: the text's whitespace made one space)`);
