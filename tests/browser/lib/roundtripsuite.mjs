// The two roads into the teacher's results page that start on another
// page, as a teacher and a student take them with the files one generation
// writes (write_test_pages): a sheet of the variants document, its questions
// and key read from the screen and typed into «Бумажные ответы» with two
// wrong letters; and the page without a key answered by real clicks,
// «Сдать ответы», the text copied and pasted into the results page. Each
// ends in the row's score and mark and the analysis under the test's own
// questions, the texts taken from the screens, never from the key both
// sides read; axe-core finds nothing on the results page.
//
// Sessions as in resultspagesuite.mjs and resultsuite.mjs.

import { it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { builtResultsPage } from './env.mjs';
import { flat, readPrinted } from './printed.mjs';
import { centreOf, forgetThresholds, readResultsPage, waitFor } from './resultspagesuite.mjs';
import { clickOn, copyByClick, installSpies, readBlock } from './resultsuite.mjs';
import { axeSource, runAxe } from './studentsuite.mjs';
import { readScreen } from './variantssuite.mjs';

const CASE_TIMEOUT = { timeout: 90000 };
const RESULTS_PAGE = pathToFileURL(builtResultsPage()).href;
const LETTERS = ['А', 'Б', 'В'];
const ANALYSIS_HEAD = ['№', 'Вопрос', 'Верно', 'Ответ 1', 'Ответ 2', 'Ответ 3', 'Без ответа', 'Индекс', 'Замечание'];

// Runs in a test page or a page without a key: each question's text and,
// by radio id, its answers' labels, in the order shown.
function readQuestions() {
    return Array.from(document.querySelectorAll('ol > li'), li => ({
        text: li.querySelector('b').textContent.trim(),
        radios: Array.from(li.querySelectorAll('input[type=radio]'),
                           radio => ({ id: radio.id, label: radio.closest('label').textContent.trim() })),
    }));
}

// Runs in the results page: the paper section as the teacher sees it.
function readPaper() {
    return { typed: document.getElementById('paperLines').value, note: document.getElementById('paperNote').textContent };
}

function setPaperLines(text) {
    const field = document.getElementById('paperLines');
    field.value = text;
    field.dispatchEvent(new Event('input', { bubbles: true }));
}

// The ordinary page's question and place of an answer, by its text.
function placeOf(questions, text) {
    for (const [q, question] of questions.entries()) {
        const radio = question.radios.find(r => r.label === text);
        if (radio)
            return { q, place: Number(radio.id.slice(-1)) };
    }
    assert.fail(`no answer «${text}» on the page`);
}

// An analysis row as the page draws it for a class of one: the student's
// answer at place, right or not.
function analysisRow(number, text, key, place) {
    const chosen = [1, 2, 3].map(r => (r === place ? 1 : 0));
    const right = place === key ? 1 : 0;
    const flags = [...(right ? ['все ответили верно'] : ['никто не ответил верно']),
                   ...(right ? [] : [1, 2, 3].filter(r => r !== key && chosen[r - 1] === 0)
                       .map(r => `неверный ответ ${r} никто не выбрал`))];
    return [String(number), text, `${right} (${right * 100} %)`,
            ...chosen.map((count, r) => (r + 1 === key ? `${count} (верный)` : String(count))), '0', '0,00',
            flags.join('; ')];
}

async function axeClean(s, what) {
    await s.runScript(axeSource());
    const axe = await s.evaluateAsync(runAxe, { preload: false });
    assert.ok(!axe.scriptError, axe.scriptError);
    assert.ok(axe.rulesRun > 90, `only ${axe.rulesRun} rules ran`);
    assert.deepEqual(axe.violations, [], `axe-core ${axe.version} on ${what}`);
}

export function roundTripCases(ctx) {
    const s = () => ctx.session();
    const file = name => path.join(ctx.pagesDir, name);

    async function openResults(files) {
        await s().load(RESULTS_PAGE);
        await s().evaluate(forgetThresholds);
        await s().reload();
        await s().pickFiles('#pageFiles', files.map(file));
        await waitFor(`${files.length} picked files listed`,
                      async () => (await s().evaluate(readResultsPage)).pages.length === files.length);
    }

    it('ten (варианты).htm to the results page: variant 3 read from the screen, a sheet with two wrong letters typed, scored, marked and analysed', CASE_TIMEOUT, async () => {
        await s().load(ctx.url('ten'));
        const questions = await s().evaluate(readQuestions);
        await s().load(pathToFileURL(file('ten (варианты).htm')).href);
        await s().click('showKey');
        const screen = await s().evaluate(readScreen);
        const sheet = screen.sheets[2];
        assert.equal(sheet.head, 'Вариант 3');
        const keyRow = screen.key.find(row => row[0] === 'Вариант 3');
        assert.ok(keyRow, 'no key row of variant 3 on the screen');
        const key = keyRow.slice(1);
        assert.equal(key.length, 10);
        // The sheet's questions 3 and 8 marked with the letter after the right one.
        const WRONG = [2, 7];
        const letters = key.map((letter, n) => (WRONG.includes(n) ? LETTERS[(LETTERS.indexOf(letter) + 1) % 3] : letter));
        // What the student marked, by the answers' texts on the sheet, on the page.
        const marked = sheet.questions.map((question, n) => {
            const answer = question.answers[LETTERS.indexOf(letters[n])].replace(/^[АБВ]\)/, '');
            return placeOf(questions, answer);
        });
        assert.deepEqual(marked.map(m => m.q).sort((a, b) => a - b), [...Array(10).keys()], 'each question once');
        assert.notDeepEqual(marked.map(m => m.q), [...Array(10).keys()], 'variant 3 in the page\'s order');

        await openResults(['ten.htm', 'ten (варианты).htm']);
        const typed = `В3 Иванова Мария, 7Б: ${letters.join('')}`;
        await s().typeInto('#paperLines', typed);
        const shown = await waitFor('the typed sheet in the table', async () => {
            const now = await s().evaluate(readResultsPage);
            return now.rows.length === 1 && now;
        });
        const pageId = /^var pageId="([0-9a-f]{8})"\r$/m.exec(readFileSync(file('ten.htm'), 'latin1'))[1];
        assert.deepEqual(shown.pages, [
            `ten.htm: «Проверка знаний: 10 вопросов», вопросов: 10, страница ${pageId}`,
            `ten (варианты).htm: варианты теста «Проверка знаний: 10 вопросов», вопросов: 10, страница ${pageId}`,
        ]);
        assert.deepEqual(shown.rows, [['Иванова Мария', '7Б', '8 из 10', '80', '4', '', 'бумага, вариант 3', '']]);
        assert.deepEqual(await s().evaluate(readPaper), {
            typed, note: `Строки засчитываются по вариантам теста «Проверка знаний: 10 вопросов» (страница ${pageId}, ` +
                         'файл ten (варианты).htm).' });
        // The analysis by the page's questions: each answer where the sheet's
        // letter put it, the right one by the page's labels.
        const expected = questions.map((question, q) => {
            const right = question.radios.findIndex(r => r.label.startsWith('Правильный ответ')) + 1;
            return analysisRow(q + 1, question.text, right, marked.find(m => m.q === q).place);
        });
        assert.deepEqual(shown.analyses, [{ notes: ['мало результатов: выводы предварительные'],
                                            rows: [ANALYSIS_HEAD, ...expected], keys: expected.map((_, q) =>
                                                questions[q].radios.findIndex(r => r.label.startsWith('Правильный')) + 1) }]);
        const wrongQuestions = WRONG.map(n => marked[n].q + 1).sort((a, b) => a - b);
        assert.deepEqual(shown.analyses[0].rows.slice(1).filter(row => row[2].startsWith('0 ')).map(row => Number(row[0])),
                         wrongQuestions, 'the questions answered wrong on the sheet');
        await axeClean(s(), 'the results page with a typed sheet');
        assert.deepEqual(await s().errors(), [], 'script errors');
    });

    // A variants document dropped alone stands for its test; lines that
    // cannot be scored say why in their rows, and the field keeps them.
    it('three (варианты).htm dropped alone: each typed line scored or said why not, the typed text kept', CASE_TIMEOUT, async () => {
        await s().load(ctx.url('three'));
        const questions = await s().evaluate(readQuestions);
        await s().load(RESULTS_PAGE);
        await s().evaluate(forgetThresholds);
        const dropped = [['three (варианты).htm', readFileSync(file('three (варианты).htm'), 'latin1')]];
        await s().evaluate(files => {
            const transfer = new DataTransfer();
            for (const [name, text] of files) {
                const bytes = Uint8Array.from(text, c => c.charCodeAt(0));
                transfer.items.add(new File([bytes], name, { type: 'text/html' }));
            }
            document.getElementById('dropZone').dispatchEvent(
                new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
        }, dropped);
        await waitFor('the dropped document listed', async () => (await s().evaluate(readResultsPage)).pages.length === 1);
        // Variant 1 is the page's own order: all right is the page's right answers.
        const right = questions.map(q => LETTERS[q.radios.findIndex(r => r.label.startsWith('Правильный ответ'))]);
        const typed = [`в1 Петров Пётр, 7 «Б»: ${right.join(' ').toLowerCase()}`,
                       'В2 Сидорова <img src=x onerror="window.injected=1">Анна, 7Б: АБ',
                       'В2 Кузнецов Илья: =HYPERLINK("x")',
                       ''].join('\n');
        await s().evaluate(setPaperLines, typed);
        const shown = await s().evaluate(readResultsPage);
        assert.equal(shown.pages.length, 1);
        assert.match(shown.pages[0], /^three \(варианты\)\.htm: варианты теста «Проверка знаний: 3 вопросов», вопросов: 3, страница [0-9a-f]{8}$/);
        assert.deepEqual(shown.rows, [
            ['Петров Пётр', '7 «Б»', '3 из 3', '100', '5', '', 'бумага, вариант 1', ''],
            // One class, as the first line spells it.
            ['Сидорова <img src=x onerror="window.injected=1">Анна', '7 «Б»', '', '', '', '', 'бумага, вариант 2',
             'букв в строке 2, а вопросов в тесте 3: не засчитано'],
            ['', '', '', '', '', '', 'бумага', 'строка не прочитана: В2 Кузнецов Илья: =HYPERLINK("x")'],
        ]);
        assert.equal(shown.injected, false, 'a typed name was taken as markup');
        assert.equal((await s().evaluate(readPaper)).typed, typed, 'the typed text changed');
        assert.equal(shown.analyses.length, 1, 'the analysis of the document\'s test');
        assert.deepEqual(await s().errors(), [], 'script errors');

        if (ctx.prints) {
            const [sheet, ...more] = readPrinted(await s().pdf({ format: 'A4', printBackground: false }));
            assert.equal(more.length, 0, 'the table took more than a sheet');
            const text = flat(sheet.lines.map(line => line.text).join(' '));
            for (const printed of ['бумага, вариант 1', 'букв в строке 2, а вопросов в тесте 3: не засчитано',
                                   'строка не прочитана: В2 Кузнецов Илья: =HYPERLINK("x")', 'Анализ вопросов'])
                assert.ok(text.includes(flat(printed)), `«${printed}» is not on the sheet`);
            assert.ok(!text.includes(flat('Бумажные ответы')), 'the section for typing was printed');
        }
    });

    it('three (контрольная).htm to the results page: answered by real clicks, handed in, copied, pasted, scored with three.htm, marked and analysed', CASE_TIMEOUT, async () => {
        await s().load(ctx.url('three'));
        const questions = await s().evaluate(readQuestions);
        await s().load(ctx.url('three (контрольная)'));
        await s().evaluate(installSpies);
        const shownOrder = await s().evaluate(readQuestions);
        // Right, wrong, right, by the answers' texts wherever this load put them.
        const plan = ['Правильный ответ 1', 'Неверный ответ 2-1', 'Правильный ответ 3'];
        for (const label of plan) {
            const radio = shownOrder.flatMap(q => q.radios).find(r => r.label === label);
            assert.ok(radio, `no answer «${label}» on the page without a key`);
            await clickOn(s(), radio.id);
        }
        const dialogs = await s().press('handIn', 'accept', 1);
        assert.equal(dialogs.length, 1, 'the confirm');
        await s().typeInto('#resultName', 'Иванова Мария');
        await s().typeInto('#resultClass', '7 «Б»');
        const { text } = await s().evaluate(readBlock);
        const copied = await copyByClick(s(), ctx.engine, text, 'the answers');
        assert.equal(copied.block.note, 'Скопировано', 'the copy');
        const handedIn = /^Сдано: (.*)$/m.exec(text)[1];

        await openResults(['three.htm']);
        await s().clickAt(...await s().evaluate(centreOf, 'pasted'));
        await s().pasteKeys();
        const shown = await waitFor('the pasted answers in the table', async () => {
            const now = await s().evaluate(readResultsPage);
            return now.rows.length === 1 && now;
        });
        assert.equal(shown.pasted.replace(/\r\n/g, '\n').trim(), text.trim(), 'the text pasted');
        assert.deepEqual(shown.rows, [['Иванова Мария', '7 «Б»', '2 из 3', '67', '3', handedIn, 'контрольная', '']]);
        const expected = questions.map((question, q) => {
            const key = question.radios.findIndex(r => r.label.startsWith('Правильный ответ')) + 1;
            return analysisRow(q + 1, question.text, key, placeOf(questions, plan[q]).place);
        });
        assert.deepEqual(shown.analyses[0].rows, [ANALYSIS_HEAD, ...expected]);
        await axeClean(s(), 'the results page with the answers to a контрольная');
        assert.deepEqual(await s().errors(), [], 'script errors');
    });
}
