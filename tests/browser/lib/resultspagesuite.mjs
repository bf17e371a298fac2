// The teacher's results page from file://, as the build makes it and a
// teacher uses it: test pages picked with the file chooser or dropped, the
// students' messages pasted, the table read, copied and saved as CSV, and
// printed where the engine prints; and what a hostile text can do there.
//
// Sessions add to the shape in pagesuite.mjs:
//   pickFiles(selector, paths): the paths chosen in the file chooser of that input,
//   pasteKeys(): Ctrl+V into the focused field, as a person pastes,
//   reload(): the browser's reload of the page,
//   downloadsTo(folder) where the engine's downloads can be sent to a folder, else null,
// and from policysuite.mjs consoleMessages() and violationsBeforeLoad.

import { it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { builtResultsPage, freshDir, removeDir } from './env.mjs';
import { flat, readPrinted } from './printed.mjs';
import { axeSource, runAxe } from './studentsuite.mjs';
import { RECORD_VIOLATIONS, readViolations } from './violations.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..', '..');
const RESULTS_PAGE = pathToFileURL(builtResultsPage()).href;
// The source tree's page: its scripts in files of their own, and no policy.
const UNGUARDED_PAGE = pathToFileURL(path.join(root, 'results/results.html')).href;
const FIXTURES = path.join(root, 'tests/data/results');
const CASE_TIMEOUT = { timeout: 60000 };
const WAIT_MS = 5000;
const HEADERS = ['Ученик', 'Класс', 'Результат', '%', 'Оценка', 'Первая проверка', 'Проверок', 'Замечание'];
const TIME = '26.12.2026 14:03 (UTC+03:00)';

function result({ name, answers, claimed, wrong, checks = 3, pageId = '88b39899', title = 'Ботаника и экология' }) {
    return [
        `Вопроник: результат теста «${title}»`, `Ученик: ${name}`, 'Класс: 7 «Б»', `Первая проверка: ${TIME}`,
        `Результат: ${claimed}`, `Неверно: ${wrong}`, `Проверок: ${checks}`, `Ответы: ${answers} · страница ${pageId}`,
    ];
}

// A chat as a messenger's desktop app copies it, with CR LF line ends: a
// message as sent, one quoted in a reply and edited to full marks, one of
// the test's other page with markup typed into the name, and the first again.
const IVANOVA = result({ name: 'Иванова Мария', answers: '2-1-1', claimed: '2 из 3 (67 %)', wrong: '2' });
const CHAT = [
    'Иванова Мария, [26.12.2026 14:05]', ...IVANOVA, '',
    'Петров Пётр, [26.12.2026 14:06]', 'В ответ на: Сидорова Анна',
    ...result({ name: 'Петров Пётр', answers: '1-3-1', claimed: '3 из 3 (100 %)', wrong: 'нет', checks: 1 })
        .map(line => `> ${line}`), '',
    'Сидорова Анна, [26.12.2026 14:07]',
    ...result({ name: 'Сидорова <img src=x onerror="window.injected=1">Анна', answers: '1-1-3',
                claimed: '3 из 3 (100 %)', wrong: 'нет', pageId: '3fa0c2d1' }), '',
    'Иванова Мария, [26.12.2026 14:09]', ...IVANOVA, '',
].join('\r\n');
const CHAT_TABLE = [
    ['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', TIME, '3', ''],
    ['Петров Пётр', '7 «Б»', '2 из 3', '67', '3', TIME, '1',
     'сообщение изменено вручную (в нём 3 из 3, 100 %): засчитан результат по ответам'],
    ['Сидорова <img src=x onerror="window.injected=1">Анна', '7 «Б»', '', '', '', TIME, '3',
     'результат другой страницы этого теста (страница 3fa0c2d1 не выбрана): не засчитан'],
];

// Markup that runs a script wherever nothing stops it, each piece setting
// its marker on the top window: handlers that fire by themselves, one that a
// click fires, a javascript: link clicked, and a <script> in a frame's
// srcdoc, which runs where one written by innerHTML itself never does.
const HOSTILE = '<img src=x onerror="top.hackedImage=1">' +
    '<details open ontoggle="top.hackedToggle=1"><summary>s</summary></details>' +
    '<b id="hostileHandler" onclick="top.hackedHandler=1">b</b>' +
    '<a id="hostileLink" href="javascript:top.hackedLink=1">a</a>' +
    '<iframe srcdoc="<script>top.hackedScript=1</script>"></iframe>' +
    '<script>top.hackedInnerScript=1</script>';
const HOSTILE_MARKERS = ['hackedHandler', 'hackedImage', 'hackedLink', 'hackedScript', 'hackedToggle'];
const HOSTILE_CLICKS = ['hostileHandler', 'hostileLink'];
// How long a blocked piece gets to run anyway; on the unguarded page every
// piece runs well within it.
const SETTLE_MS = 500;

// Runs in the results page: the markers set, and the title, which a piece
// could change too.
function readHostile() {
    return {
        markers: Object.keys(window).filter(name => name.startsWith('hacked')).sort(),
        title: document.title,
    };
}

// Runs in the results page: the hostile markup written into an element, as a
// careless change to the page's script would: whether it is in place, or
// the error that refused it.
function writeMarkup(markup) {
    const element = document.createElement('div');
    element.id = 'written';
    try {
        element.innerHTML = markup;
    } catch (e) {
        return { written: false, refused: e.name, message: e.message };
    }
    document.body.appendChild(element);
    return { written: document.getElementById('hostileLink') !== null };
}

// Runs in the results page: a frame whose srcdoc is the markup given, set
// straight, as another careless change would: whether it was set.
function writeFrame(markup) {
    const frame = document.createElement('iframe');
    try {
        frame.srcdoc = markup;
    } catch (e) {
        return { written: false, refused: e.name };
    }
    document.body.appendChild(frame);
    return { written: true };
}

// A script file in a folder of its own, which a frame of the page could
// load from file://: it sets its marker on the top window if it runs.
function scriptFileElsewhere() {
    const folder = freshDir('vopronik-elsewhere-');
    writeFileSync(path.join(folder, 'hacked.js'), 'top.hackedFile = 1;\n');
    return { folder, markup: `<script src="${pathToFileURL(path.join(folder, 'hacked.js')).href}"></script>` };
}

// Runs in the results page: what the teacher reads there.
export function readResultsPage() {
    const texts = selector => Array.from(document.querySelectorAll(selector), e => e.textContent);
    return {
        pages: texts('#pageList li'),
        pasted: document.getElementById('pasted').value,
        rows: Array.from(document.querySelectorAll('#results tbody tr'),
                         tr => Array.from(tr.cells, td => td.textContent)),
        summary: texts('#summary h3, #summary .page-summary > p'),
        analyses: Array.from(document.querySelectorAll('#summary .analysis'), block => ({
            notes: Array.from(block.querySelectorAll('p'), p => p.textContent),
            rows: Array.from(block.querySelectorAll('tr'), tr => Array.from(tr.cells, cell => cell.textContent)),
            keys: Array.from(block.querySelectorAll('tbody tr'),
                             tr => Array.from(tr.cells).findIndex(cell => cell.classList.contains('key')) - 2),
        })),
        thresholds: ['mark5', 'mark4', 'mark3'].map(id => document.getElementById(id).value),
        marksNote: document.getElementById('marksNote').textContent,
        marksPrinted: document.getElementById('marksPrinted').textContent,
        perQuestion: Array.from(document.querySelectorAll('#summary table.questions tr'),
                                tr => Array.from(tr.cells, cell => cell.textContent)),
        status: document.getElementById('status').textContent,
        injected: Boolean(window.injected) || document.querySelector('#results img') !== null,
    };
}

export function paste(text) {
    const field = document.getElementById('pasted');
    field.value = text;
    field.dispatchEvent(new Event('input', { bubbles: true }));
}

// Runs in the results page: the centre of an element, scrolled into view.
export function centreOf(id) {
    const element = document.getElementById(id);
    element.scrollIntoView({ block: 'center' });
    const box = element.getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
}

// Runs in the results page: keeps the Blob the page hands to a download link
// and, where stopDownload, keeps the browser from saving it.
function watchDownloads(stopDownload) {
    window.savedBlobs = [];
    window.savedNames = [];
    const create = URL.createObjectURL;
    URL.createObjectURL = function (blob) {
        window.savedBlobs.push(blob);
        return create.call(URL, blob);
    };
    document.addEventListener('click', event => {
        if (event.target.tagName === 'A' && event.target.download) {
            window.savedNames.push([event.target.download, event.target.href.slice(0, 5)]);
            if (stopDownload)
                event.preventDefault();
        }
    }, true);
}

async function savedBytes() {
    return Array.from(new Uint8Array(await window.savedBlobs[0].arrayBuffer()));
}

// Python's csv module reads the file as a spreadsheet would.
function csvRows(bytes) {
    const script = 'import csv, io, json, sys\n' +
        'data = sys.stdin.buffer.read()\n' +
        'assert data.startswith(b"\\xef\\xbb\\xbf"), "no byte-order mark"\n' +
        'text = data.decode("utf-8-sig")\n' +
        'assert "\\n" not in text.replace("\\r\\n", ""), "a line end other than CR LF"\n' +
        'print(json.dumps(list(csv.reader(io.StringIO(text, newline=""), delimiter=";"))))\n';
    return JSON.parse(execFileSync('python3', ['-c', script], { input: Buffer.from(bytes) }).toString('utf8'));
}

export async function waitFor(what, condition) {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
        const value = await condition();
        if (value)
            return value;
        if (Date.now() > deadline)
            assert.fail(`${what} within ${WAIT_MS} ms`);
        await new Promise(resolve => setTimeout(resolve, 50));
    }
}

// Runs in the results page: the thresholds as the teacher left them last
// time are the page's own; a case that marks starts from the defaults.
export function forgetThresholds() {
    localStorage.removeItem('vopronik.results.marks');
}

// Runs in the results page: a field emptied, to be typed into afresh.
function emptyField(id) {
    document.getElementById(id).value = '';
}

// A page file of the program's and what a test needs of it: its title, key and identifier.
function generatedPage(pagesDir, name) {
    const source = readFileSync(path.join(pagesDir, `${name}.htm`), 'latin1');
    const key = /^var k=\[([\d,]*)\]\r$/m.exec(source)[1].split(',').map(Number);
    const pageId = /^var pageId="([0-9a-f]{8})"\r$/m.exec(source)[1];
    return { source, key, pageId };
}

// The page without a key made by its rule from an ordinary page: the same
// script without the key's line, and the line that says what it is.
function keylessSource(source) {
    return source.replace(/^var k=\[[\d,]*\]\r\n/m, '')
        .replace(/^(var pageId="[0-9a-f]{8}"\r\n)/m, '$1var pageKind="keyless"\r\n');
}

// The answers to a контрольная as the page without a key writes them.
function answersText({ title, name, className, time = TIME, answers, pageId }) {
    return [`Вопроник: ответы на контрольную «${title}»`, `Ученик: ${name}`, `Класс: ${className}`, `Сдано: ${time}`,
            `Ответы: ${answers.join('-')} · страница ${pageId}`];
}

// Positions marked by a plan: R the right answer, W and V the first and
// second other one, '-' none (0).
function positions(key, plan) {
    return [...plan].map((mark, q) => {
        const others = [1, 2, 3].filter(r => r !== key[q]);
        return { R: key[q], W: others[0], V: others[1], '-': 0 }[mark];
    });
}

// What is wrong with the borders of a printed table whose words lie between
// the heights after and before (in points) on the sheet: its right border
// must be a line as dark as its left one, right of every word of the table
// and inside the margin of 1 cm. A table too wide, or a border half cut off
// by the sheet's edge, leaves none or a paler one.
function bordersOf(sheet, after, before) {
    const words = sheet.lines.filter(line => line.yMin > after && line.yMax < before).flatMap(l => l.words);
    if (words.length === 0)
        return [`no table between ${after} and ${before} pt`];
    // From the headings' words to the last row's.
    const top = Math.min(...words.map(w => w.yMin));
    const bottom = Math.max(...words.map(w => w.yMax));
    const image = sheet.image;
    const scale = image.width / sheet.width;
    const [y0, y1] = [Math.ceil(top * scale), Math.floor(bottom * scale)];
    // A line down the whole table: no pixel of it white.
    const lines = [];
    for (let x = 0; x < image.width; x++) {
        let sum = 0;
        let white = false;
        for (let y = y0; y < y1 && !white; y++) {
            sum += image.grey[y * image.width + x];
            white = image.grey[y * image.width + x] >= 250;
        }
        if (!white)
            lines.push({ x: x / scale, grey: sum / (y1 - y0) });
    }
    const leftmostWord = Math.min(...words.map(w => w.xMin));
    const rightmostWord = Math.max(...words.map(w => w.xMax));
    const left = lines.filter(line => line.x < leftmostWord).pop();
    const right = lines.find(line => line.x > rightmostWord);
    const sheetRight = sheet.width - 72 / 2.54;
    if (!left)
        return ['no left border'];
    if (!right)
        return [`no right border right of the table's words (x > ${rightmostWord} pt)`];
    const problems = [];
    if (right.x > sheetRight + 1)
        problems.push(`the right border at ${right.x} pt is past the margin at ${sheetRight} pt`);
    if (right.grey > left.grey + 15)
        problems.push(`the right border is paler (grey ${right.grey.toFixed(0)}) than the left one (${left.grey.toFixed(0)})`);
    return problems;
}

export function resultsPageCases({ engine, session, prints, pagesDir }) {
    const fixture = name => path.join(FIXTURES, name);

    async function openWith(files) {
        const s = session();
        await s.load(RESULTS_PAGE);
        await s.pickFiles('#pageFiles', files.map(fixture));
        await waitFor(`${files.length} picked pages listed`,
                      async () => (await s.evaluate(readResultsPage)).pages.length === files.length);
    }

    it(`results page in ${engine}: a pasted chat scored with the picked page, copied and saved as CSV`,
       CASE_TIMEOUT, async () => {
        const s = session();
        await openWith(['botany.htm']);
        await s.evaluate(paste, CHAT);
        const shown = await s.evaluate(readResultsPage);
        assert.deepEqual(shown.pages, ['botany.htm: «Ботаника и экология», вопросов: 3, страница 88b39899']);
        assert.deepEqual(shown.rows, CHAT_TABLE);
        assert.equal(shown.injected, false, 'a pasted name was taken as markup');
        assert.deepEqual(shown.summary, [
            '«Ботаника и экология» (страница 88b39899): засчитано результатов: 2',
            'Среднее: 2 из 3 (66,7 %), медиана: 2 из 3 (66,7 %).',
        ]);
        assert.deepEqual(shown.perQuestion, [['Вопрос', '1', '2', '3'], ['Ответили верно', '1', '1', '2']]);
        await s.runScript(axeSource());
        // Its style sheet is a file of its own, which axe may not fetch from file://.
        const axe = await s.evaluateAsync(runAxe, { preload: false });
        assert.ok(!axe.scriptError, axe.scriptError);
        assert.ok(axe.rulesRun > 90, `only ${axe.rulesRun} rules ran`);
        assert.deepEqual(axe.violations, [], `axe-core ${axe.version} on the filled results page`);
        const table = [HEADERS, ...shown.rows];

        // «Скопировать таблицу» clicked where it is drawn, the clipboard then
        // pasted into a field of its own.
        await s.clickAt(...await s.evaluate(centreOf, 'copyTable'));
        await waitFor('the copy reported', async () => (await s.evaluate(readResultsPage)).status);
        assert.equal((await s.evaluate(readResultsPage)).status, 'Таблица скопирована: вставьте её в электронную таблицу.');
        await s.evaluate(() => {
            const probe = document.createElement('textarea');
            probe.id = 'clipboardProbe';
            document.body.appendChild(probe);
        });
        await s.clickAt(...await s.evaluate(centreOf, 'clipboardProbe'));
        await s.pasteKeys();
        const copied = await waitFor('the table pasted back',
                                     () => s.evaluate(() => document.getElementById('clipboardProbe').value));
        // A text field keeps LF for the clipboard's CR LF.
        assert.deepEqual(copied.replace(/\n$/, '').split('\n').map(line => line.split('\t')),
                         table.map(cells => cells.map(c => (/["\t]/.test(c) ? `"${c.replace(/"/g, '""')}"` : c))));

        // «Сохранить CSV»: the bytes handed to the download, and in the
        // engines whose downloads can be sent to a folder the file saved.
        const folder = s.downloadsTo ? freshDir('vopronik-download-') : null;
        try {
            if (folder)
                await s.downloadsTo(folder);
            await s.evaluate(watchDownloads, !folder);
            await s.clickAt(...await s.evaluate(centreOf, 'saveCsv'));
            await waitFor('the CSV handed to a download', () => s.evaluate(() => window.savedBlobs.length === 1));
            assert.deepEqual(await s.evaluate(() => window.savedNames), [['результаты.csv', 'blob:']]);
            const bytes = await s.evaluateAsync(savedBytes);
            assert.deepEqual(csvRows(bytes), table);
            if (folder) {
                const saved = await waitFor('the CSV saved', () => readdirSync(folder).includes('результаты.csv'));
                assert.ok(saved);
                assert.deepEqual([...readFileSync(path.join(folder, 'результаты.csv'))], bytes);
            }
        } finally {
            removeDir(folder);
        }
        assert.deepEqual(await s.errors(), [], 'script errors');
    });

    it(`results page in ${engine}: pages dropped, an older page refused, and a reload starts empty`,
       CASE_TIMEOUT, async () => {
        const s = session();
        await s.load(RESULTS_PAGE);
        const files = ['ten.htm', 'older.htm'].map(name => [name, readFileSync(fixture(name), 'latin1')]);
        await s.evaluate(dropped => {
            const transfer = new DataTransfer();
            for (const [name, text] of dropped)
                transfer.items.add(new File([text], name, { type: 'text/html' }));
            document.getElementById('dropZone').dispatchEvent(
                new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
        }, files);
        await waitFor('two dropped pages listed', async () => (await s.evaluate(readResultsPage)).pages.length === 2);
        await s.evaluate(paste, result({ title: 'Физика: «Сила» & работа', name: 'Алексеев Антон',
                                         answers: '1-2-3-1-2-3-1-2-3-1', claimed: '10 из 10 (100 %)', wrong: 'нет',
                                         pageId: '0a1b2c3d' }).join('\n'));
        const shown = await s.evaluate(readResultsPage);
        assert.deepEqual(shown.pages, [
            'ten.htm: «Физика: «Сила» & работа», вопросов: 10, страница 0a1b2c3d',
            'older.htm: страница сделана прежней версией Вопроника и не несёт идентификатора: ' +
            'сгенерируйте тест заново и раздайте новую страницу',
        ]);
        assert.deepEqual(shown.rows, [['Алексеев Антон', '7 «Б»', '10 из 10', '100', '5', TIME, '3', '']]);

        await s.reload();
        const reloaded = await s.evaluate(readResultsPage);
        assert.deepEqual({ pages: reloaded.pages, pasted: reloaded.pasted, rows: reloaded.rows },
                         { pages: [], pasted: '', rows: [] }, 'the reloaded page kept what was pasted');
        assert.deepEqual(await s.errors(), [], 'script errors');
    });

    // Neither the copy command nor the clipboard API takes the text: the
    // page says so, and how to copy by hand.
    it(`results page in ${engine}: a copy the browser refuses is reported as failed`, CASE_TIMEOUT, async () => {
        const s = session();
        await openWith(['botany.htm']);
        await s.evaluate(paste, IVANOVA.join('\n'));
        await s.evaluate(() => {
            document.execCommand = () => false;
            if (navigator.clipboard)
                navigator.clipboard.writeText = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
        });
        await s.clickAt(...await s.evaluate(centreOf, 'copyTable'));
        const status = await waitFor('the copy reported', async () => (await s.evaluate(readResultsPage)).status);
        assert.equal(status, 'Не удалось скопировать: выделите таблицу мышью и нажмите Ctrl+C.');
        assert.deepEqual(await s.errors(), [], 'script errors');
    });

    async function writeAndClick(markup) {
        const s = session();
        assert.deepEqual(await s.evaluate(writeMarkup, markup), { written: true }, 'the markup was not written');
        for (const id of HOSTILE_CLICKS)
            await s.click(id);
        await new Promise(resolve => setTimeout(resolve, SETTLE_MS));
        return s.evaluate(readHostile);
    }

    // What the engine reported of the policy: kept and printed for the record.
    async function reportedViolations() {
        const s = session();
        const reported = await s.evaluate(readViolations);
        console.log(`# ${engine}: policy violations reported on the results page (${reported.length}):`);
        for (const violation of reported)
            console.log(`#   ${violation}`);
        // Firefox gives its policy's reports as page errors.
        if (s.consoleMessages) {
            const pageErrors = (await s.errors()).filter(error => error.startsWith('page error:'));
            const messages = [...await s.consoleMessages(), ...pageErrors];
            console.log(`# ${engine}: the console and the page errors on the results page (${messages.length}):`);
            for (const message of messages)
                console.log(`#   ${message.replace(/\s+/g, ' ').slice(0, 300)}`);
        }
        return reported;
    }

    it(`results page in ${engine}: the hostile markup runs on a page without the policy, so none of it is a dud`,
       CASE_TIMEOUT, async () => {
        const s = session();
        await s.load(UNGUARDED_PAGE);
        const shown = await writeAndClick(HOSTILE);
        assert.deepEqual(shown.markers, HOSTILE_MARKERS, 'markers set without the policy');
    });

    // The page as built, its scripts' hashes the whole policy, Trusted Types
    // left out: what the hashes alone keep inert.
    function hashesOnlyPage() {
        const folder = freshDir('vopronik-hashes-only-');
        cpSync(path.dirname(builtResultsPage()), folder, { recursive: true });
        const page = path.join(folder, 'results.html');
        const html = readFileSync(page, 'utf8');
        const hashesOnly = html.replace(/; require-trusted-types-for 'script'; trusted-types [\w-]+"/, '"');
        assert.notEqual(hashesOnly, html, 'the built page requires no Trusted Types');
        writeFileSync(page, hashesOnly);
        return folder;
    }

    it(`results page in ${engine}: a hostile text, pasted or written into the page as markup, runs nothing`,
       CASE_TIMEOUT, async () => {
        const s = session();
        await openWith(['botany.htm']);
        if (!s.violationsBeforeLoad)
            await s.runScript(RECORD_VIOLATIONS);
        const before = await s.evaluate(readHostile);
        assert.deepEqual(await s.errors(), [], 'script errors before any hostile text');
        if (s.violationsBeforeLoad)
            assert.deepEqual(await s.evaluate(readViolations), [], 'the page\'s own scripts were blocked');

        // Through the paste area, as a name and as loose text of the chat.
        const name = `Сидорова ${HOSTILE}Анна`;
        await s.evaluate(paste, [`${HOSTILE}`, ...result({ name, answers: '2-1-1', claimed: '2 из 3 (67 %)', wrong: '2' })]
            .join('\n'));
        await new Promise(resolve => setTimeout(resolve, SETTLE_MS));
        const pasted = await s.evaluate(readResultsPage);
        assert.deepEqual(pasted.rows.map(row => row[0]), [name], 'the hostile name as the table shows it');
        assert.deepEqual(await s.evaluate(readHostile), before, 'the pasted text ran');
        assert.equal(await s.evaluate(() => document.getElementById('hostileLink')), null,
                     'the pasted text became markup');

        // Straight into an element's markup, or a frame's srcdoc that loads a
        // script file from another folder: Trusted Types refuse the string.
        const write = await s.evaluate(writeMarkup, HOSTILE);
        console.log(`# ${engine}: the hostile markup written into the results page: ${JSON.stringify(write)}`);
        assert.deepEqual([write.written, write.refused], [false, 'TypeError'], 'the markup was written');
        for (const id of HOSTILE_CLICKS)
            assert.equal(await s.evaluate(at => document.getElementById(at), id), null, `${id} is in the page`);
        const elsewhere = scriptFileElsewhere();
        try {
            assert.deepEqual(await s.evaluate(writeFrame, elsewhere.markup), { written: false, refused: 'TypeError' },
                             'a frame\'s srcdoc was set');
            await new Promise(resolve => setTimeout(resolve, SETTLE_MS));
        } finally {
            removeDir(elsewhere.folder);
        }
        assert.deepEqual(await s.evaluate(readHostile), before, 'the refused markup ran');
        assert.ok((await reportedViolations()).some(v => v.startsWith('require-trusted-types-for ')),
                  'no violation of require-trusted-types-for reported');

        // The page's own scripts still work, a page picked too.
        await s.pickFiles('#pageFiles', [fixture('ten.htm')]);
        await waitFor('the second page listed', async () => (await s.evaluate(readResultsPage)).pages.length === 2);
        await s.evaluate(paste, result({ name: 'Петров Пётр', answers: '2-3-1', claimed: '3 из 3 (100 %)', wrong: 'нет' })
            .join('\n'));
        assert.deepEqual((await s.evaluate(readResultsPage)).rows.map(row => row.slice(0, 3)),
                         [['Петров Пётр', '7 «Б»', '3 из 3']]);
    });

    it(`results page in ${engine}: hostile markup written into the page runs nothing under the scripts' hashes alone`,
       CASE_TIMEOUT, async () => {
        const s = session();
        const folder = hashesOnlyPage();
        try {
            await s.load(pathToFileURL(path.join(folder, 'results.html')).href);
            if (!s.violationsBeforeLoad)
                await s.runScript(RECORD_VIOLATIONS);
            const before = await s.evaluate(readHostile);
            assert.deepEqual(await writeAndClick(HOSTILE), before, 'the markup written into the page ran');
            assert.notDeepEqual(await reportedViolations(), [], 'no violation of the policy reported');
            // For the record: what the hashes alone do with a script file
            // from another folder, which Trusted Types keep out altogether.
            const elsewhere = scriptFileElsewhere();
            try {
                await s.evaluate(writeFrame, elsewhere.markup);
                await new Promise(resolve => setTimeout(resolve, SETTLE_MS));
                const ran = (await s.evaluate(readHostile)).markers.includes('hackedFile');
                console.log(`# ${engine}: under the hashes alone a frame's script file from another folder ` +
                            `${ran ? 'ran' : 'did not run'}`);
            } finally {
                removeDir(elsewhere.folder);
            }
        } finally {
            removeDir(folder);
        }
    });

    // Five students of three.htm, four of them answering the контрольная from
    // the page without a key: scored with the ordinary page, marked, and the
    // analysis drawn with the questions' texts. Totals 3, 3, 2, 1, 0: the
    // upper group is one place shared by the two with 3, the lower one the 0,
    // and every question's index is (1/2 + 1/2 − 0) / 1 = 1.
    it(`results page in ${engine}: answers to a контрольная scored with the ordinary page, marked and analysed`,
       CASE_TIMEOUT, async () => {
        const s = session();
        const three = generatedPage(pagesDir, 'three');
        const folder = freshDir('vopronik-keyless-');
        try {
            const keyless = path.join(folder, 'three (контрольная).htm');
            writeFileSync(keyless, keylessSource(three.source), 'latin1');
            await s.load(RESULTS_PAGE);
            await s.evaluate(forgetThresholds);
            await s.reload();
            await s.pickFiles('#pageFiles', [path.join(pagesDir, 'three.htm'), keyless, fixture('botany-utf8.htm')]);
            await waitFor('three picked files listed', async () => (await s.evaluate(readResultsPage)).pages.length === 3);
            const title = 'Проверка знаний: 3 вопросов';
            const STUDENTS = [['Иванова Мария', '7 «Б»', 'RRR'], ['Петров Пётр', '7 «Б»', 'RRW'],
                              ['Сидорова Анна', '7 «Б»', 'R-V'], ['Кузнецов Илья', '7б', 'WVW']];
            const texts = STUDENTS.map(([name, className, plan]) => answersText({
                title, name, className, answers: positions(three.key, plan), pageId: three.pageId }).join('\r\n'));
            texts.push(result({ title, name: 'Волкова Дарья', answers: three.key.join('-'), claimed: '3 из 3 (100 %)',
                                wrong: 'нет', checks: 2, pageId: three.pageId }).join('\r\n'));
            await s.evaluate(paste, texts.map((text, i) => `Ученик ${i + 1}, [26.12.2026 14:0${i}]\r\n${text}`)
                .join('\r\n\r\n'));
            const shown = await s.evaluate(readResultsPage);
            assert.deepEqual(shown.pages, [
                `three.htm: «${title}», вопросов: 3, страница ${three.pageId}`,
                'three (контрольная).htm: это страница без ключа: выберите страницу теста three.htm',
                'botany-utf8.htm: «Ботаника и экология», вопросов: 3, страница 88b39899',
            ]);
            assert.deepEqual(shown.thresholds, ['90', '70', '50']);
            assert.equal(shown.marksPrinted, 'Оценка: «5» от 90 %, «4» от 70 %, «3» от 50 %, иначе «2»');
            assert.deepEqual(shown.rows, [
                ['Волкова Дарья', '7 «Б»', '3 из 3', '100', '5', TIME, '2', ''],
                ['Иванова Мария', '7 «Б»', '3 из 3', '100', '5', TIME, 'контрольная', ''],
                ['Кузнецов Илья', '7 «Б»', '0 из 3', '0', '2', TIME, 'контрольная', ''],
                ['Петров Пётр', '7 «Б»', '2 из 3', '67', '3', TIME, 'контрольная', ''],
                ['Сидорова Анна', '7 «Б»', '1 из 3', '33', '2', TIME, 'контрольная', ''],
            ]);
            assert.deepEqual(shown.summary.slice(0, 2), [
                `«${title}» (страница ${three.pageId}): засчитано результатов: 5`,
                'Среднее: 1,8 из 3 (60 %), медиана: 2 из 3 (66,7 %).',
            ]);
            // By answer position: the plans' R, W and V where the key puts them.
            const counts = plans => [1, 2, 3].map(r => plans.filter(p => p === r).length);
            const marked = STUDENTS.map(([, , plan]) => positions(three.key, plan)).concat([three.key]);
            const cell = (q, r) => {
                const n = counts(marked.map(m => m[q]))[r - 1];
                return r === three.key[q] ? `${n} (верный)` : String(n);
            };
            const unchosen = q => [1, 2, 3].filter(r => r !== three.key[q] && counts(marked.map(m => m[q]))[r - 1] === 0)
                .map(r => `неверный ответ ${r} никто не выбрал`).join('; ');
            assert.deepEqual(shown.analyses, [{
                notes: ['мало результатов: выводы предварительные'],
                rows: [['№', 'Вопрос', 'Верно', 'Ответ 1', 'Ответ 2', 'Ответ 3', 'Без ответа', 'Индекс', 'Замечание'],
                       ['1', 'Вопрос 1', '4 (80 %)', cell(0, 1), cell(0, 2), cell(0, 3), '0', '1,00', unchosen(0)],
                       ['2', 'Вопрос 2', '3 (60 %)', cell(1, 1), cell(1, 2), cell(1, 3), '1', '1,00', unchosen(1)],
                       ['3', 'Вопрос 3', '2 (40 %)', cell(2, 1), cell(2, 2), cell(2, 3), '0', '1,00', '']],
                keys: three.key,
            }]);
            assert.ok(unchosen(0) && unchosen(1), 'the plans leave a wrong answer unchosen in questions 1 and 2');
            await s.runScript(axeSource());
            const axe = await s.evaluateAsync(runAxe, { preload: false });
            assert.ok(!axe.scriptError, axe.scriptError);
            assert.deepEqual(axe.violations, [], `axe-core ${axe.version} on the table with marks and the analysis`);

            // «Скопировать анализ вопросов»: the cells, pasted back.
            await s.clickAt(...await s.evaluate(centreOf, 'copyAnalysis'));
            await waitFor('the copy reported', async () => (await s.evaluate(readResultsPage)).status);
            assert.equal((await s.evaluate(readResultsPage)).status,
                         'Анализ вопросов скопирован: вставьте его в электронную таблицу.');
            await s.evaluate(() => {
                const probe = document.createElement('textarea');
                probe.id = 'clipboardProbe';
                probe.setAttribute('aria-label', 'проба');
                document.body.appendChild(probe);
            });
            await s.clickAt(...await s.evaluate(centreOf, 'clipboardProbe'));
            await s.pasteKeys();
            const copied = await waitFor('the analysis pasted back',
                                         () => s.evaluate(() => document.getElementById('clipboardProbe').value));
            assert.deepEqual(copied.replace(/\n$/, '').split('\n').map(line => line.split('\t')), [
                [shown.summary[0]], ['мало результатов: выводы предварительные'], ...shown.analyses[0].rows]);
            await s.evaluate(() => document.getElementById('clipboardProbe').remove());

            // The thresholds typed: a set that does not descend is refused
            // and the marks stay; a good one marks again and is kept.
            const typeThreshold = async (id, value) => {
                await s.evaluate(emptyField, id);
                await s.typeInto(`#${id}`, value);
                await s.clickAt(...await s.evaluate(centreOf, 'table-heading'));
            };
            await typeThreshold('mark5', '60');
            let now = await s.evaluate(readResultsPage);
            assert.equal(now.marksNote,
                         'Пороги должны убывать: «5» выше «4», «4» выше «3»; оценки ставятся по прежним: 90, 70 и 50 %.');
            assert.deepEqual(now.rows.map(row => row[4]), ['5', '5', '2', '3', '2']);
            await typeThreshold('mark4', '50');
            await typeThreshold('mark3', '30');
            now = await s.evaluate(readResultsPage);
            assert.equal(now.marksNote, '');
            assert.deepEqual(now.rows.map(row => row[4]), ['5', '5', '2', '5', '3']);
            assert.equal(now.marksPrinted, 'Оценка: «5» от 60 %, «4» от 50 %, «3» от 30 %, иначе «2»');
            await s.reload();
            assert.deepEqual((await s.evaluate(readResultsPage)).thresholds, ['60', '50', '30'],
                             'the thresholds were not kept for the next time');
            assert.deepEqual(await s.errors(), [], 'script errors');
            await s.evaluate(forgetThresholds);
        } finally {
            removeDir(folder);
        }
    });

    // Nothing to copy or save: the page says so, and hands nothing on.
    it(`results page in ${engine}: an empty table is neither copied nor saved`, CASE_TIMEOUT, async () => {
        const s = session();
        await openWith(['botany.htm']);
        await s.evaluate(paste, 'Здравствуйте! Результат пришлю завтра.');
        await s.evaluate(watchDownloads, true);
        for (const [button, status] of [['copyTable', 'Копировать нечего: таблица пуста.'],
                                        ['saveCsv', 'Сохранять нечего: таблица пуста.'],
                                        ['copyAnalysis', 'Копировать нечего: засчитанных результатов нет.']]) {
            await s.evaluate(() => { document.getElementById('status').textContent = ''; });
            await s.clickAt(...await s.evaluate(centreOf, button));
            assert.equal(await waitFor(`${button} reported`, async () => (await s.evaluate(readResultsPage)).status),
                         status);
        }
        assert.deepEqual(await s.evaluate(() => window.savedBlobs.length), 0, 'an empty CSV was handed to a download');
        assert.deepEqual(await s.errors(), [], 'script errors');
    });

    // A name of 120 letters without a space: it wraps in its cell.
    it(`results page in ${engine}: a long unbroken name keeps the table inside the window`, CASE_TIMEOUT, async () => {
        const s = session();
        await openWith(['botany.htm']);
        await s.evaluate(paste, [IVANOVA, result({ name: `Ы${'ы'.repeat(119)}`, answers: '2-1-1', claimed: '2 из 3 (67 %)',
                                                   wrong: '2' })].map(lines => lines.join('\n')).join('\n\n'));
        // A wide window keeps short cells on one line; a narrower one wraps them too.
        try {
            for (const width of [1280, 800]) {
                await s.viewport(width, 800);
                const widths = await s.evaluate(() => ({
                    page: document.documentElement.clientWidth,
                    scrolled: document.documentElement.scrollWidth,
                    table: document.getElementById('results').getBoundingClientRect().right,
                }));
                assert.ok(widths.scrolled <= widths.page && widths.table <= widths.page,
                          `the table reaches ${widths.table} px, the page ${widths.scrolled} px, ` +
                          `in a window of ${widths.page} px`);
            }
        } finally {
            await s.viewport(1280, 800);
        }
    });

    if (prints) {
        // Names of every length a class has, and a few messages changed by
        // hand, whose remarks are the longest.
        it(`results page in ${engine}: a class of 32 prints on one sheet`, CASE_TIMEOUT, async () => {
            const s = session();
            await openWith(['botany.htm']);
            const surnames = ['Ли', 'Иванова', 'Петров', 'Константинопольская', 'Римский-Корсаков', 'Щербакова',
                              'Ким', 'Александров-Сидоренко'];
            const firstNames = ['Ян', 'Мария', 'Пётр', 'Александра'];
            const names = Array.from({ length: 32 }, (_, i) => `${surnames[i % 8]} ${firstNames[Math.floor(i / 8)]}`);
            await s.evaluate(paste, names.map((name, i) => result({
                name, answers: '2-3-1', claimed: i % 10 ? '3 из 3 (100 %)' : '2 из 3 (67 %)', wrong: 'нет',
            }).join('\n')).join('\n\n'));
            assert.equal((await s.evaluate(readResultsPage)).rows.length, 32);
            const pages = readPrinted(await s.pdf({ format: 'A4', printBackground: false }));
            assert.equal(pages.length, 1, `the table took ${pages.length} sheets`);
            // Long names wrap in their cells.
            const text = flat(pages[0].lines.map(line => line.text).join(' '));
            for (const name of names)
                assert.ok(text.includes(flat(name)), `${name} is not on the sheet`);
            assert.ok(!text.includes(flat('Скопировать таблицу')), 'the buttons were printed');
        });

        // Half the class on each of two pages of one test, two spellings of
        // the class, a name of 90 letters without a space, and two messages
        // changed by hand: the table, both pages' summaries and analyses on
        // one sheet, the long name inside its cell and the table's right
        // border on the sheet.
        it(`results page in ${engine}: a class of 30 with two pages picked prints on one sheet with the analysis`,
           CASE_TIMEOUT, async () => {
            const s = session();
            await openWith(['botany.htm', 'botany-again.htm']);
            await s.evaluate(forgetThresholds);
            const surnames = ['Ли', 'Иванова', 'Петров', 'Константинопольская', 'Римский-Корсаков', 'Щербакова',
                              'Ким', 'Александров-Сидоренко', 'Ёлкина', 'Ежов'];
            const firstNames = ['Ян', 'Мария', 'Александра'];
            const names = Array.from({ length: 30 }, (_, i) => `${surnames[i % 10]} ${firstNames[Math.floor(i / 10)]}`);
            names[7] = `Щ${'щ'.repeat(89)}`;
            // The same five plans on botany.htm (key 2,3,1) and botany-again.htm (key 1,1,3).
            const PLANS = [['2-3-1', '1-1-3', 'нет'], ['2-3-2', '1-1-2', '3'], ['2-1-1', '1-2-3', '2'],
                           ['1-1-2', '2-2-1', '1, 2, 3'], ['0-3-1', '0-1-3', '1']];
            await s.evaluate(paste, names.map((name, i) => {
                const [botany, again, wrong] = PLANS[i % 5];
                const right = 3 - (wrong === 'нет' ? 0 : wrong.split(', ').length);
                const claimed = i === 3 || i === 12 ? '3 из 3 (100 %)' : `${right} из 3 (${Math.round((100 * right) / 3)} %)`;
                return result({ name, answers: i % 2 ? again : botany, claimed, wrong: i === 3 || i === 12 ? 'нет' : wrong,
                                pageId: i % 2 ? '3fa0c2d1' : '88b39899', checks: 1 })
                    .map(line => (line === 'Класс: 7 «Б»' && i % 3 === 0 ? 'Класс: 7б' : line)).join('\n');
            }).join('\n\n'));
            const shown = await s.evaluate(readResultsPage);
            assert.equal(shown.rows.length, 30);
            assert.deepEqual([...new Set(shown.rows.map(row => row[1]))], ['7 «Б»']);
            assert.equal(shown.analyses.length, 2);
            const pages = readPrinted(await s.pdf({ format: 'A4', printBackground: false }));
            assert.equal(pages.length, 1, `the table and the analysis took ${pages.length} sheets`);
            const [sheet] = pages;
            const text = flat(sheet.lines.map(line => line.text).join(' '));
            for (const name of names.filter((_, i) => i !== 7))
                assert.ok(text.includes(flat(name)), `${name} is not on the sheet`);
            // The long name's pieces, all of them left of the class column.
            const words = sheet.lines.flatMap(line => line.words);
            const classColumn = words.find(w => w.text === 'Класс').xMin;
            const pieces = words.filter(w => /^Щ?щ+$/.test(w.text));
            assert.equal(pieces.map(w => w.text).join(''), names[7], 'the long name is not whole on the sheet');
            assert.ok(pieces.length > 1 && pieces.every(w => w.xMax < classColumn),
                      `the long name is not wrapped in its cell: ${JSON.stringify(pieces)}`);
            for (const printed of ['Оценка: «5» от 90 %, «4» от 70 %, «3» от 50 %, иначе «2»',
                                   '«Ботаника и экология» (страница 88b39899): засчитано результатов: 15',
                                   '«Ботаника и экология» (страница 3fa0c2d1): засчитано результатов: 15'])
                assert.ok(text.includes(flat(printed)), `«${printed}» is not on the sheet`);
            assert.equal(text.split(flat('Анализ вопросов')).length - 1, 2, 'both analyses on the sheet');
            assert.equal(text.split('страница88b39899').length - 1, 2, 'the page is named in the title and its summary only');

            // The table lies between the printed thresholds and the first summary.
            const lineOf = start => sheet.lines.find(line => flat(line.text).startsWith(flat(start)));
            assert.deepEqual(bordersOf(sheet, lineOf('Оценка: «5»').yMax,
                                       lineOf('«Ботаника и экология» (страница 88b39899): засчитано').yMin), []);
        });

        // Nine students of five.htm, whose questions have texts: the analysis
        // on the sheet with the note of few results, its table inside the
        // margin with its right border, like the class table above it.
        it(`results page in ${engine}: the analysis of a контрольная prints with its borders and its note`,
           CASE_TIMEOUT, async () => {
            const s = session();
            await openWith(['five.htm']);
            await s.evaluate(forgetThresholds);
            const given = ['1-2-1-1-2', '1-2-1-1-2', '1-2-1-1-2', '1-2-1-1-2', '1-2-3-1-1', '1-1-1-1-2', '1-2-1-2-2',
                           '1-2-1-1-1', '1-1-3-2-1'];
            await s.evaluate(paste, given.map((answers, i) => answersText({
                title: 'Химия: пять вопросов', name: `Ученик ${i + 1}`, className: '8 «В»', answers: answers.split('-'),
                pageId: '5c4e1a7b' }).join('\n')).join('\n\n'));
            const [sheet, ...more] = readPrinted(await s.pdf({ format: 'A4', printBackground: false }));
            assert.equal(more.length, 0, 'the table and the analysis took more than a sheet');
            const text = flat(sheet.lines.map(line => line.text).join(' '));
            for (const printed of ['мало результатов: выводы предварительные', 'Сколько протонов в ядре атома водорода?',
                                   'сильные ученики ошибаются чаще слабых: проверьте ключ'])
                assert.ok(text.includes(flat(printed)), `«${printed}» is not on the sheet`);
            const lineOf = start => sheet.lines.find(line => flat(line.text).startsWith(flat(start)));
            assert.deepEqual(bordersOf(sheet, lineOf('мало результатов').yMax, sheet.height), []);
            assert.deepEqual(bordersOf(sheet, lineOf('Оценка: «5»').yMax, lineOf('«Химия: пять вопросов» (страница 5c4e1a7b): засчитано').yMin),
                             []);
        });
    }
}
