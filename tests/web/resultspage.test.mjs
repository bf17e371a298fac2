// The results page as the build makes it (cmake/ResultsPage.cmake): each
// script of the page written inline and named in the page's policy by its
// hash, computed here apart from the build, as a browser computes it. The
// browser suites prove the page so made works, and keeps a hostile text
// inert, in the engines.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const SCRIPT = path.join(root, 'cmake/ResultsPage.cmake');
const SOURCE_PAGE = readFileSync(path.join(root, 'results/results.html'), 'utf8');
const PLACEHOLDER = /<!-- Content-Security-Policy: [^>]*-->/.exec(SOURCE_PAGE)[0];
// Markup only through the one Trusted Types policy that results.js makes.
const TRUSTED_TYPES_POLICY = 'vopronik-picked-file';
const POLICY_TAIL = "; object-src 'none'; base-uri 'none'; require-trusted-types-for 'script'; " +
    `trusted-types ${TRUSTED_TYPES_POLICY}`;

// The text of a script element as the HTML parser gives it to the browser.
function hashSource(elementText) {
    const text = elementText.replace(/\r\n?/g, '\n');
    return `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
}

function policyOf(html) {
    const found = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(html);
    return found ? found[1] : null;
}

const inlineScripts = html => Array.from(html.matchAll(/<script>([\s\S]*?)<\/script>/g), m => m[1]);
const scriptNames = html => Array.from(html.matchAll(/<script src="([^"]+)"><\/script>/g), m => m[1]);

function makePage(folder, { files, page }) {
    mkdirSync(folder, { recursive: true });
    for (const [name, text] of Object.entries(files))
        writeFileSync(path.join(folder, name), text);
    writeFileSync(path.join(folder, 'results.html'), page);
}

function build(source, output) {
    const cmake = process.env.VOPRONIK_CMAKE ?? 'cmake';
    return spawnSync(cmake, [`-DSOURCE_DIR=${source}`, `-DOUTPUT_DIR=${output}`, '-P', SCRIPT], { encoding: 'utf8' });
}

const page = (...scripts) => `<!DOCTYPE html>\n<html><head>\n<meta charset="utf-8">\n${PLACEHOLDER}\n` +
    '<title>t</title>\n</head><body>\n' + scripts.join('\n') + '\n</body></html>\n';
const tag = name => `<script src="${name}"></script>`;

describe('the results page the build makes from a folder', () => {
    it('writes each script inline, names each by its hash, and copies the rest', () => {
        const work = mkdtempSync(path.join(os.tmpdir(), 'vopronik-resultspage-'));
        try {
            const source = path.join(work, 'source');
            const output = path.join(work, 'output');
            const files = {
                // Line ends as a Windows checkout may have them, and a CR alone.
                'first.js': 'var first = 1;\r\nvar second = 2;\r\n',
                'second.js': 'var text = "Вопроник: «результат»";\r// a line ended by CR alone\n',
                'style.css': 'body { margin: 0 }\n',
                'CMakeLists.txt': '# the build of the folder, not a file of the page\n',
            };
            makePage(source, { files, page: page(tag('first.js'), tag('second.js')) });
            // What an earlier build left there, of a file since removed.
            mkdirSync(output);
            writeFileSync(path.join(output, 'removed.js'), 'var removed;\n');

            const run = build(source, output);
            assert.equal(run.status, 0, run.stderr);
            assert.deepEqual(readdirSync(output).sort(), ['first.js', 'results.html', 'second.js', 'style.css']);
            for (const name of ['first.js', 'second.js', 'style.css'])
                assert.equal(readFileSync(path.join(output, name), 'utf8'), files[name], name);
            const html = readFileSync(path.join(output, 'results.html'), 'utf8');
            const texts = inlineScripts(html);
            assert.deepEqual(texts, ['\nvar first = 1;\nvar second = 2;\n',
                                     '\nvar text = "Вопроник: «результат»";\n// a line ended by CR alone\n']);
            assert.equal(policyOf(html), `script-src ${texts.map(hashSource).join(' ')}${POLICY_TAIL}`);
            assert.equal(html.replace(/<meta http-equiv="Content-Security-Policy"[^>]*>/, PLACEHOLDER)
                .replace(/<script>[\s\S]*?<\/script>/g, () => '<script>'),
                         page('<script>', '<script>'), 'the page around its policy and scripts');
        } finally {
            rmSync(work, { recursive: true, force: true });
        }
    });

    const REFUSED = [
        { what: 'a script holding its end tag', files: { 'a.js': 'var s = "</SCRIPT>";\n' }, page: page(tag('a.js')),
          says: 'a.js holds "</script" or "<!--"' },
        { what: 'a script holding a comment start', files: { 'a.js': 'var s = "<!--";\n' }, page: page(tag('a.js')),
          says: 'a.js holds "</script" or "<!--"' },
        { what: 'an inline script in the page', files: {}, page: page('<script>var a;</script>'),
          says: 'write each of its scripts as <script src="NAME.js"></script>' },
        { what: 'a script element of another form', files: { 'a.js': 'var a;\n' },
          page: page('<script defer src="a.js"></script>'),
          says: 'write each of its scripts as <script src="NAME.js"></script>' },
        { what: 'a script that is not beside the page', files: {}, page: page(tag('missing.js')),
          says: 'names the script missing.js, which is not a file of' },
        { what: 'a page without its policy comment', files: { 'a.js': 'var a;\n' },
          page: page(tag('a.js')).replace(PLACEHOLDER, ''), says: 'where its policy goes' },
    ];
    for (const row of REFUSED) {
        it(`refuses ${row.what}, saying what to change`, () => {
            const work = mkdtempSync(path.join(os.tmpdir(), 'vopronik-resultspage-'));
            try {
                makePage(path.join(work, 'source'), row);
                const output = path.join(work, 'output');
                const run = build(path.join(work, 'source'), output);
                assert.notEqual(run.status, 0, 'the build went on');
                assert.ok(run.stderr.replace(/\s+/g, ' ').includes(row.says), run.stderr);
                assert.equal(existsSync(path.join(output, 'results.html')), false, 'a page was written');
            } finally {
                rmSync(work, { recursive: true, force: true });
            }
        });
    }
});

// The page CTest names, as this build made it: today's scripts, each
// named in its policy, so a script changed or added is in the next build.
it('the built results page holds every script of results/ as it is now, each named in its policy', () => {
    const built = process.env.VOPRONIK_RESULTS_PAGE;
    assert.ok(built && existsSync(built), `VOPRONIK_RESULTS_PAGE=${built} is not the built results page`);
    const html = readFileSync(built, 'utf8');
    const names = scriptNames(SOURCE_PAGE);
    assert.ok(names.length > 0, 'results.html names no script');
    const expected = names.map(name => `\n${readFileSync(path.join(root, 'results', name), 'utf8').replace(/\r\n?/g, '\n')}`);
    const texts = inlineScripts(html);
    assert.equal(texts.length, names.length, `the built page holds ${texts.length} scripts, results.html names ${names}`);
    names.forEach((name, n) => assert.ok(texts[n] === expected[n], `${name} in the built page is not the file as it is now`));
    assert.deepEqual(scriptNames(html), [], 'scripts left to load from files');
    assert.equal(policyOf(html), `script-src ${expected.map(hashSource).join(' ')}${POLICY_TAIL}`);
    // A policy the page's own policy does not name would stop the page.
    const made = names.flatMap(name => Array.from(readFileSync(path.join(root, 'results', name), 'utf8')
        .matchAll(/createPolicy\("([^"]*)"/g), m => m[1]));
    assert.deepEqual(made, [TRUSTED_TYPES_POLICY], 'the Trusted Types policies the scripts make');
});
