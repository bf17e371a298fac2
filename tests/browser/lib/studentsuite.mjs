// What the page gives every student beyond the check itself: the desktop look
// of earlier pages kept to the pixel, a phone layout, answers that a tap on
// their text marks, names and roles for screen readers, results nobody can
// type, and the same text whatever charset a web server declares.
//
// Sessions add to the shape in pagesuite.mjs:
//   viewport(width, height), screenshot() -> PNG, clickAt(x, y), moveMouseAway(), runScript(source),
//   evaluateAsync(fn, ...args), typeInto(selector, text),
//   phone(width) and tapAt(x, y) where the engine emulates phones, else null,
//   accessibilityTree() where the engine's tree can be read, else null.

import { after, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { ALL_PAGES, EXAMPLE_PAGES, freshDir, removeDir } from './env.mjs';
import { differingPixels } from './pixels.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
// Pages as the writer wrote them before the page learnt phones, screen
// readers and charsets: the desktop look every new page must keep.
const REFERENCE_PAGES = path.resolve(here, '..', 'fixtures', 'desktop');
const CASE_TIMEOUT = { timeout: 60000 };
const DESKTOP = { width: 1280, height: 800 };
const PHONE_WIDTHS = [320, 360, 390];
const NARROW_WIDTH = 360;
// WebKitGTK draws the same page a little apart from one load to the next
// (text antialiasing off by one level, a field's corner by up to five), and
// the ring of a marked radio inside a label up to 23 levels lighter or
// darker. A line or a box moved by a pixel differs by far more.
const NOISY_PAINT_TOLERANCE = 32;
// The instructions' green of the reference pages and the one that reaches
// 4.5:1 on the panel's grey, which is all that may differ on the desktop.
const OLD_GREEN = '#008000';
const NEW_GREEN = '#007400';
// Texts of the page that hold no teacher's text.
const FIXED_TEXTS = [
    'Тестирование требует разрешения запуска активного содержимого страницы:',
    'программы-сценария проверки результата теста.',
    'Страница создана с помощью программы VOPRONIK',
    '- Пометьте точкой ответ, который вы считаете правильным.',
    '- После прохождения теста нажмите кнопку «Проверка».',
    'Сайт автора программы:',
    'Результат ответа:',
    'Ваши результаты:',
];
const TYPED_SCORE = 'Правильных: 10 ошибок: 0';

export function axeSource() {
    const require = createRequire(path.resolve(here, '..', 'package.json'));
    return readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
}

// Runs in the page: every rule of axe-core for WCAG A and AA and every best
// practice, whether on by default or not; left out are only the experimental
// rules and those for AAA. options go to axe.run as they are.
export async function runAxe(options = {}) {
    const rules = {};
    for (const rule of window.axe.getRules())
        rules[rule.ruleId] = { enabled: !rule.tags.includes('experimental') && !rule.tags.includes('wcag2aaa') };
    const result = await window.axe.run(document, { rules, resultTypes: ['violations'], ...options });
    return {
        version: window.axe.version,
        rulesRun: Object.values(rules).filter(r => r.enabled).length,
        violations: result.violations.map(v => ({
            id: v.id, impact: v.impact, nodes: v.nodes.map(n => n.target.join(' ')).slice(0, 5),
        })),
    };
}

// Runs in the page: the check shows a fixed time, so that two pages checked
// at different seconds draw the same results line.
function fixClock() {
    Date.prototype.toTimeString = function () {
        return '12:34:56 GMT+1000';
    };
}

// Runs in the page: what WebKit's screenshots leave out, with two pixels
// around each, where a border's shading reaches. WebKitGTK draws a
// read-only field's border apart from an editable one's, and draws a marked
// radio's mark in one of two shades of its accent from one load of a page to
// the next (the earlier page's as much as today's).
function webkitMaskedRects() {
    return Array.from(document.querySelectorAll('[readonly], input[type=radio]:checked'), e => {
        const r = e.getBoundingClientRect();
        return { left: Math.floor(r.left) - 2, top: Math.floor(r.top) - 2, right: Math.ceil(r.right) + 2, bottom: Math.ceil(r.bottom) + 2 };
    });
}

// Runs in the page: hides the block for sending the result again, and tells
// whether it was there and shown.
function setAsideResultBlock() {
    const block = document.getElementById('resultBlock');
    if (!block)
        return 'none';
    const shown = block.getClientRects().length > 0;
    block.hidden = true;
    return shown ? 'shown' : 'hidden';
}

// Runs in the page: a point inside an answer's text, away from its radio.
function answerTextPoint(id) {
    const radio = document.getElementById(id);
    radio.scrollIntoView({ block: 'center' });
    const label = radio.closest('label');
    if (!label)
        return { label: false };
    const range = document.createRange();
    range.setStartAfter(radio);
    range.setEndAfter(label.lastChild);
    const r = range.getClientRects()[0];
    const x = r.left + Math.min(r.width / 2, 40);
    const y = r.top + r.height / 2;
    const hit = document.elementFromPoint(x, y);
    return { label: true, x, y, onRadio: hit === radio, inLabel: label.contains(hit) };
}

// Runs in the page: the sizes a student on a narrow screen meets.
function measureNarrow() {
    const px = e => parseFloat(getComputedStyle(e).fontSize);
    const box = e => e.getBoundingClientRect();
    // The answers' labels, not those of the block for the result.
    const labels = Array.from(document.querySelectorAll('ol label'));
    const rows = labels.map(label => {
        const radio = label.querySelector('input[type=radio]');
        const range = document.createRange();
        range.setStartAfter(radio);
        range.setEndAfter(label.lastChild);
        const text = range.getBoundingClientRect();
        const l = box(label);
        const r = box(radio);
        const holds = b => b.left >= l.left - 0.5 && b.right <= l.right + 0.5 && b.top >= l.top - 0.5 && b.bottom <= l.bottom + 0.5;
        return { id: radio.id, height: l.height, radio: [r.width, r.height], holdsRadio: holds(r), holdsText: holds(text) };
    });
    const button = box(document.getElementById('anyCheck'));
    return {
        layoutWidth: window.innerWidth,
        narrow: window.matchMedia('(max-width: 40em)').matches,
        scrollWidth: document.documentElement.scrollWidth,
        scale: window.visualViewport ? window.visualViewport.scale : null,
        questionText: Math.min(...Array.from(document.querySelectorAll('ol > li > b'), px)),
        answerText: Math.min(...labels.map(px)),
        rows,
        button: [button.width, button.height],
    };
}

function assertNarrow(m, what, width) {
    if (width)
        assert.equal(m.layoutWidth, width, `${what}: layout width`);
    assert.ok(m.narrow, `${what}: the narrow-screen rules do not apply at ${m.layoutWidth} px`);
    assert.ok(m.scrollWidth <= m.layoutWidth, `${what}: ${m.scrollWidth} px wide on a ${m.layoutWidth} px screen`);
    assert.ok(m.questionText >= 16, `${what}: question text ${m.questionText} px`);
    assert.ok(m.answerText >= 16, `${what}: answer text ${m.answerText} px`);
    for (const row of m.rows) {
        assert.ok(row.height >= 44, `${what}: answer ${row.id} is ${row.height} px high`);
        assert.ok(row.radio[0] >= 24 && row.radio[1] >= 24, `${what}: radio ${row.id} is ${row.radio.join('x')} px`);
        assert.ok(row.holdsRadio && row.holdsText, `${what}: answer ${row.id}'s row does not hold its radio and text`);
    }
    assert.ok(m.button[1] >= 44, `${what}: "Проверка" is ${m.button[1]} px high`);
}

function findAll(node, test, found = []) {
    if (test(node))
        found.push(node);
    for (const child of node.children ?? [])
        findAll(child, test, found);
    return found;
}

// Runs in the page: what the reader should hear, taken from the page itself.
function readNames() {
    return {
        lang: document.documentElement.lang,
        questions: Array.from(document.querySelectorAll('ol > li'), li => ({
            text: li.querySelector('b').textContent.trim(),
            answers: Array.from(li.querySelectorAll('label'), l => l.textContent.trim()),
        })),
    };
}

// Serves the page folder, each request with the Content-Type of its path's
// first part: /none/ sends no charset, /utf-8/ sends charset=utf-8, ...
function startServer(dir) {
    const server = http.createServer((request, response) => {
        const [, charset, name] = request.url.split('/');
        if (!name) {
            // The browser's own asks, such as /favicon.ico.
            response.writeHead(204);
            response.end();
            return;
        }
        try {
            const body = readFileSync(path.join(dir, path.basename(name)));
            const type = charset === 'none' ? 'text/html' : `text/html; charset=${charset}`;
            response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' });
            response.end(body);
        } catch {
            response.writeHead(404);
            response.end();
        }
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const CHARSET_CASES = [
    { name: 'file://', charset: null },
    { name: 'text/html without a charset', charset: 'none' },
    { name: 'charset=utf-8', charset: 'utf-8' },
    { name: 'charset=windows-1251', charset: 'windows-1251' },
    { name: 'charset=iso-8859-1', charset: 'iso-8859-1' },
];

// ctx: { engine, session(), phones, accessibility, noisyPaint, clampedNarrowWindow,
//        url(name), pagesDir, mark(layout, plan),
//        acceptedCheck(plan, what), assertLogLine(line, plan, startedMs, endedMs, what),
//        readLayout, labelsOf(n), title(n) }
export function studentCases(ctx) {
    const s = () => ctx.session();
    let referenceDir;
    let server;

    const referenceUrls = new Map();
    function referencePage(name) {
        if (referenceUrls.has(name))
            return referenceUrls.get(name);
        referenceDir ??= freshDir('vopronik-reference-');
        const file = path.join(referenceDir, `${name}.htm`);
        const bytes = readFileSync(path.join(REFERENCE_PAGES, `${name}.htm`), 'latin1');
        assert.equal(bytes.split(OLD_GREEN).length, 2, `${name}.htm of the reference pages has one ${OLD_GREEN}`);
        writeFileSync(file, bytes.replace(OLD_GREEN, NEW_GREEN), 'latin1');
        referenceUrls.set(name, pathToFileURL(file).href);
        return referenceUrls.get(name);
    }

    // Viewport screenshots down the whole page; the masks hold what the
    // engine draws apart from one load to the next.
    async function screens(masked) {
        const { height, view } = await s().evaluate(() => ({ height: document.documentElement.scrollHeight, view: window.innerHeight }));
        const shots = [];
        for (let y = 0; ; y += view) {
            await s().evaluate(top => window.scrollTo(0, top), y);
            shots.push({ png: await s().screenshot(), masks: masked ? await s().evaluate(webkitMaskedRects) : [] });
            if (y + view >= height)
                break;
        }
        await s().evaluate(() => window.scrollTo(0, 0));
        return { height, shots };
    }

    // The page before a check, then after the first answer of every
    // question is marked and checked.
    async function look(url, masked) {
        await s().load(url);
        await s().evaluate(fixClock);
        const count = await s().evaluate(() => document.querySelectorAll('ol > li').length);
        const before = await screens(masked);
        await s().evaluate(n => {
            for (let q = 0; q < n; q++)
                document.getElementById(`R${q}1`).click();
        }, count);
        // GTK animates a radio's mark for a while after it is set.
        if (ctx.noisyPaint)
            await new Promise(resolve => setTimeout(resolve, 1000));
        await s().press('anyCheck', 'accept', 2);
        // The block for sending the result comes with the check and is
        // tested in resultsuite.mjs; below it, the page is as it was.
        const resultBlock = await s().evaluate(setAsideResultBlock);
        // A field under the mouse would be drawn hovered, or not, by when
        // the engine got round to it after a scroll.
        await s().moveMouseAway();
        const after = await screens(masked);
        return { before, after, resultBlock };
    }

    // VOPRONIK_SCREENS_OUT names a folder for the screenshots that differ.
    function compareScreens(reference, page, what) {
        assert.equal(page.height, reference.height, `${what}: page height`);
        assert.equal(page.shots.length, reference.shots.length, `${what}: screenshots`);
        page.shots.forEach((shot, n) => {
            const tolerance = ctx.noisyPaint ? NOISY_PAINT_TOLERANCE : 0;
            const { count, first } = differingPixels(reference.shots[n].png, shot.png, shot.masks, tolerance);
            const out = process.env.VOPRONIK_SCREENS_OUT;
            if (count && out) {
                const stem = path.join(out, `${ctx.engine}-${what.replace(/\W+/g, '-')}-${n + 1}`);
                writeFileSync(`${stem}-reference.png`, reference.shots[n].png);
                writeFileSync(`${stem}-page.png`, shot.png);
            }
            assert.equal(count, 0, `${what}, screen ${n + 1}: ${count} pixels differ, first ${first}`);
        });
    }

    for (const name of ALL_PAGES) {
        it(`${name}.htm looks at ${DESKTOP.width}x${DESKTOP.height} as the earlier page did, before and after a check`,
           CASE_TIMEOUT, async () => {
            await s().viewport(DESKTOP.width, DESKTOP.height);
            // Outside the read-only fields and the marked radios in WebKit.
            const masked = ctx.noisyPaint;
            // WebKitGTK now and then draws a marked radio in another shade
            // on one of two loads of the same page: a difference is taken
            // again once there, and a real one shows both times.
            const attempts = ctx.noisyPaint ? 2 : 1;
            for (let attempt = 1; ; attempt++) {
                try {
                    const reference = await look(referencePage(name), false);
                    const page = await look(ctx.url(name), masked);
                    assert.deepEqual([reference.resultBlock, page.resultBlock], ['none', 'shown'], 'the block for the result after the check');
                    compareScreens(reference.before, page.before, 'before the check');
                    compareScreens(reference.after, page.after, 'after the check');
                    return;
                } catch (e) {
                    if (!(e instanceof assert.AssertionError) || attempt === attempts)
                        throw e;
                    console.log(`${name}.htm, attempt ${attempt}: ${e.message.split('\n')[0]}; taken again`);
                }
            }
        });
    }

    it('a click on an answer\'s text marks that answer', CASE_TIMEOUT, async () => {
        await s().viewport(DESKTOP.width, DESKTOP.height);
        await s().load(ctx.url('three'));
        for (let q = 0; q < 3; q++) {
            for (const k of [3, 1, 2]) {
                const id = `R${q}${k}`;
                const point = await s().evaluate(answerTextPoint, id);
                assert.ok(point.label, `${id} has no label`);
                assert.ok(!point.onRadio && point.inLabel, `${id}: the point is not on the answer's text`);
                await s().clickAt(point.x, point.y);
                const checked = await s().evaluate(() => Array.from(document.querySelectorAll('input[type=radio]:checked'), r => r.id));
                assert.ok(checked.includes(id), `a click on ${id}'s text marked ${JSON.stringify(checked)}`);
            }
        }
        assert.deepEqual(await s().errors(), [], 'script errors');
    });

    it('the result fields and the results area take no typing, and the check still writes them', CASE_TIMEOUT, async () => {
        await s().viewport(DESKTOP.width, DESKTOP.height);
        await s().load(ctx.url('one'));
        await s().typeInto('textarea[name=rez]', TYPED_SCORE);
        await s().typeInto('input[name=rem0]', 'Правильно');
        const state = () => s().evaluate(() => [document.all.rez.value, document.all.rem0.value]);
        assert.deepEqual(await state(), ['', ' Не проверено'], 'typed text went in');
        await s().click('R01');
        await s().press('anyCheck', 'accept', 2);
        const [log, result] = await state();
        assert.match(log, /^Правильных: [01] ошибок: [01], время: /, 'results line');
        assert.ok([' Правильно ', ' Ответ неверен '].includes(result), `result field ${JSON.stringify(result)}`);
    });

    if (ctx.phones) {
        for (const width of PHONE_WIDTHS) {
            for (const name of ['ten', ...EXAMPLE_PAGES]) {
                it(`${name}.htm on a ${width} px phone: fits the width, readable text, big touch targets`, CASE_TIMEOUT, async () => {
                    try {
                        await s().phone(width);
                        await s().load(ctx.url(name));
                        const m = await s().evaluate(measureNarrow);
                        assert.equal(m.scale, 1, 'page zoom');
                        assertNarrow(m, `${name}.htm at ${width} px`, width);
                        const point = await s().evaluate(answerTextPoint, 'R02');
                        await s().tapAt(point.x, point.y);
                        assert.ok(await s().evaluate(() => document.getElementById('R02').checked), 'a tap on the answer text');
                    } finally {
                        await s().viewport(DESKTOP.width, DESKTOP.height);
                    }
                });
            }
        }
    } else {
        // Desktop builds ignore the viewport declaration, but a window as
        // narrow as a phone gets the phone's layout all the same. Where the
        // window cannot be that narrow (WebKit's MiniBrowser stops at about
        // 450 px), the narrowest it allows is taken.
        for (const name of ['ten', ...EXAMPLE_PAGES]) {
            it(`${name}.htm in a ${NARROW_WIDTH} px window: fits the width, readable text, big targets`, CASE_TIMEOUT, async () => {
                try {
                    await s().viewport(NARROW_WIDTH, 800);
                    await s().load(ctx.url(name));
                    const m = await s().evaluate(measureNarrow);
                    console.log(`# ${ctx.engine}: ${name}.htm narrow at ${m.layoutWidth} px`);
                    assertNarrow(m, `${name}.htm at ${m.layoutWidth} px`, ctx.clampedNarrowWindow ? null : NARROW_WIDTH);
                } finally {
                    await s().viewport(DESKTOP.width, DESKTOP.height);
                }
            });
        }
    }

    if (ctx.accessibility) {
        for (const name of ['three', 'example2']) {
            it(`${name}.htm through the accessibility tree: named answers, groups and read-only fields`, CASE_TIMEOUT, async () => {
                await s().load(ctx.url(name));
                const page = await s().evaluate(readNames);
                assert.equal(page.lang, 'ru', 'page language');
                const tree = await s().accessibilityTree();
                assert.equal(findAll(tree, n => n.role === 'main').length, 1, 'main landmark');
                const groups = findAll(tree, n => n.role === 'radiogroup');
                assert.deepEqual(groups.map(g => g.name), page.questions.map(q => q.text), 'groups named by their questions');
                groups.forEach((group, q) => {
                    const radios = findAll(group, n => n.role === 'radio');
                    assert.deepEqual(radios.map(r => r.name), page.questions[q].answers, `question ${q + 1}: radios named by their answers`);
                });
                assert.equal(findAll(tree, n => n.role === 'radio').length, 3 * page.questions.length, 'every radio in a group');
                const fields = findAll(tree, n => n.role === 'textbox');
                assert.deepEqual(fields.map(f => [f.name, f.readonly === true]), [
                    ...page.questions.map((_, q) => [`Результат ответа на вопрос ${q + 1}`, true]),
                    ['Ваши результаты:', true],
                ], 'result fields and the results area');
            });
        }
    }

    const axePages = ctx.phones ? ALL_PAGES.flatMap(n => [[n, null], [n, NARROW_WIDTH]]) : ALL_PAGES.map(n => [n, null]);
    for (const [name, phoneWidth] of axePages) {
        const where = phoneWidth ? `on a ${phoneWidth} px phone` : 'on the desktop';
        it(`${name}.htm ${where}: axe-core finds no violation, best practices included`, CASE_TIMEOUT, async () => {
            try {
                if (phoneWidth)
                    await s().phone(phoneWidth);
                await s().load(ctx.url(name));
                await s().runScript(axeSource());
                const result = await s().evaluateAsync(runAxe);
                assert.ok(!result.scriptError, result.scriptError);
                assert.ok(result.rulesRun > 90, `only ${result.rulesRun} rules ran`);
                assert.deepEqual(result.violations, [], `axe-core ${result.version}`);
            } finally {
                if (phoneWidth)
                    await s().viewport(DESKTOP.width, DESKTOP.height);
            }
        });
    }

    // One case per way the page reaches the browser; three.htm is checked
    // through, example3.htm shows the teacher's own characters.
    for (const { name, charset } of CHARSET_CASES) {
        const urlOf = page => (charset ? `http://127.0.0.1:${server.address().port}/${charset}/${page}.htm` : ctx.url(page));
        it(`served as ${name}: title, texts, dialogs and the results line read right`, CASE_TIMEOUT, async () => {
            if (charset)
                server ??= await startServer(ctx.pagesDir);
            await s().load(urlOf('three'));
            const layout = await s().evaluate(ctx.readLayout);
            assert.equal(layout.title, ctx.title(3), 'title');
            assert.equal(layout.heading.trim(), ctx.title(3), 'heading');
            assert.equal(layout.button, 'Проверка', 'button');
            const text = await s().evaluate(() => document.body.innerText.replace(/\s+/g, ' '));
            for (const fixed of FIXED_TEXTS)
                assert.ok(text.includes(fixed), `"${fixed}" is not on the page: ${text.slice(0, 300)}`);
            layout.questions.forEach((question, q) => {
                assert.equal(question.text, `Вопрос ${q + 1}`);
                assert.deepEqual(question.radios.map(r => r.label).sort(), Object.values(ctx.labelsOf(q + 1)).sort());
            });
            await ctx.mark(layout, 'RWV');
            const run = await ctx.acceptedCheck('RWV', name);
            ctx.assertLogLine(run.state.log.slice(0, -1), 'RWV', run.startedMs, run.endedMs, name);

            await s().load(urlOf('example3'));
            const example = await s().evaluate(readNames);
            assert.equal(example.questions[0].text, 'Сколько будет 7 × 8?', 'teacher\'s text');
            assert.equal(await s().evaluate(() => document.title), 'Таблица умножения', 'teacher\'s title');
        });
    }

    after(async () => {
        removeDir(referenceDir);
        await new Promise(resolve => (server ? server.close(resolve) : resolve()));
    });
}
