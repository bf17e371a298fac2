// The results page's own measure in headless Chromium: from the paste (the
// text put into the field and its input event) to the table and the item
// analysis drawn, the next frame painted. Beside it, in alternating rounds,
// the baseline: the same text put into a field of its own that nothing
// listens to, to the next frame.
//   node tests/bench/resultspage.mjs [ROUNDS]
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { TEN, classChat, root } from './lib/classchat.mjs';

const require = createRequire(path.join(root, 'tests/browser/package.json'));
const puppeteer = require('puppeteer-core');
const rounds = Number(process.argv[2] ?? 9);

const CASES = [
    { name: '30 results', text: classChat({ results: 30 }) },
    { name: '1,000 results with the analysis', text: classChat({ results: 1000 }) },
    { name: 'a 5 MB chat (1,000 results)', text: classChat({ results: 1000, bytes: 5 * 1024 * 1024 }) },
];

// Runs in the page: one paste into the field given, in ms to the frame after it.
async function pasteInto(id, text) {
    const field = document.getElementById(id);
    const frame = () => new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, 0)));
    field.value = '';
    field.dispatchEvent(new Event('input', { bubbles: true }));
    await frame();
    const started = performance.now();
    field.value = text;
    field.dispatchEvent(new Event('input', { bubbles: true }));
    await frame();
    const ms = performance.now() - started;
    // Then the input event alone, the text already laid out in the field:
    // the page's own reading, scoring and drawing.
    const again = performance.now();
    field.dispatchEvent(new Event('input', { bubbles: true }));
    await frame();
    return { ms, own: performance.now() - again, rows: document.querySelectorAll('#results tbody tr').length,
             analysed: document.querySelectorAll('#summary .analysis-table tbody tr').length };
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking'];
if (process.getuid?.() === 0)
    args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.VOPRONIK_CHROMIUM ?? '/usr/bin/chromium',
                                         headless: true, args });
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(pathToFileURL(path.join(root, 'results/results.html')).href, { waitUntil: 'load' });
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#pageFiles')]);
    await chooser.accept([TEN.file]);
    await page.waitForFunction(() => document.querySelectorAll('#pageList li').length === 1);
    await page.evaluate(() => {
        const field = document.createElement('textarea');
        field.id = 'baseline';
        field.rows = 10;
        document.body.appendChild(field);
    });
    const version = await browser.version();
    console.log(`results page in ${version}, median of ${rounds} rounds after one warm-up`);
    for (const { name, text } of CASES) {
        const pasted = [];
        const own = [];
        const baseline = [];
        let shown;
        for (let round = 0; round <= rounds; round++) {
            shown = await page.evaluate(pasteInto, 'pasted', text);
            const bare = await page.evaluate(pasteInto, 'baseline', text);
            if (round > 0) {
                pasted.push(shown.ms);
                own.push(shown.own);
                baseline.push(bare.ms);
            }
        }
        console.log(`  ${name}: ${shown.rows} rows, ${shown.analysed} questions analysed, ` +
                    `${(text.length / 1e6).toFixed(2)} M characters`);
        const line = (what, values) => console.log(`    ${what.padEnd(40)} ${median(values).toFixed(1).padStart(8)} ms`);
        line('paste to the table and analysis drawn', pasted);
        line('baseline: the paste into a bare field', baseline);
        line('the input event alone, text laid out', own);
    }
} finally {
    await browser.close();
}
