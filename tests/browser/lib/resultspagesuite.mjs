// The teacher's results page (results/results.html) from file://, as a
// teacher uses it: test pages picked with the file chooser or dropped, the
// students' messages pasted, the table read, copied and saved as CSV, and
// printed where the engine prints.
//
// Sessions add to the shape in pagesuite.mjs:
//   pickFiles(selector, paths): the paths chosen in the file chooser of that input,
//   pasteKeys(): Ctrl+V into the focused field, as a person pastes,
//   reload(): the browser's reload of the page,
//   downloadsTo(folder) where the engine's downloads can be sent to a folder, else null.

import { it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { freshDir, removeDir } from './env.mjs';
import { flat, readPrinted } from './printed.mjs';
import { axeSource, runAxe } from './studentsuite.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..', '..');
const RESULTS_PAGE = pathToFileURL(path.join(root, 'results/results.html')).href;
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

// Runs in the results page: what the teacher reads there.
function readResultsPage() {
    const texts = selector => Array.from(document.querySelectorAll(selector), e => e.textContent);
    return {
        pages: texts('#pageList li'),
        pasted: document.getElementById('pasted').value,
        rows: Array.from(document.querySelectorAll('#results tbody tr'),
                         tr => Array.from(tr.cells, td => td.textContent)),
        summary: texts('#summary h3, #summary p'),
        perQuestion: Array.from(document.querySelectorAll('#summary table.questions tr'),
                                tr => Array.from(tr.cells, cell => cell.textContent)),
        status: document.getElementById('status').textContent,
        injected: Boolean(window.injected) || document.querySelector('#results img') !== null,
    };
}

function paste(text) {
    const field = document.getElementById('pasted');
    field.value = text;
    field.dispatchEvent(new Event('input', { bubbles: true }));
}

// Runs in the results page: the centre of an element, scrolled into view.
function centreOf(id) {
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

async function waitFor(what, condition) {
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

export function resultsPageCases({ engine, session, prints }) {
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
    }
}
