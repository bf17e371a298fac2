// The result text the page gives a student to send, over a table of checks:
// the teacher's results page parses exactly these lines.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = readFileSync(path.resolve(here, '..', '..', 'page', 'resulttext.js'), 'utf8');
// The file is a fragment of the page's one classic script: its functions are
// taken as the page would see them.
const { resultAfterCheck, resultText, resultMailLink } =
    new Function(`${source}\nreturn { resultAfterCheck, resultText, resultMailLink };`)();

const PAGE_ID = '88b39899';
// 26.12.2026 11:03 UTC.
const CHECKED = Date.UTC(2026, 11, 26, 11, 3, 41);

// Runs fn with the process's local time zone set to zone.
function inZone(zone, fn) {
    const before = process.env.TZ;
    process.env.TZ = zone;
    try {
        return fn();
    } finally {
        if (before === undefined)
            delete process.env.TZ;
        else
            process.env.TZ = before;
    }
}

// checks: the marks of each confirmed check in turn.
function textOf({ title = 'Ботаника и экология', name = 'Иванова Мария', className = '7 «Б»', key, checks,
                  zone = 'Europe/Moscow', at = CHECKED }) {
    return inZone(zone, () => {
        let result = null;
        checks.forEach((marked, n) => {
            result = resultAfterCheck(result, key, marked, new Date(at + n * 60000));
        });
        return resultText({ title, name, className, first: result.first, checks: result.checks, pageId: PAGE_ID });
    });
}

function lines(...body) {
    return body.join('\n');
}

const CASES = [
    {
        name: 'the example of three questions, checked three times with changed answers',
        input: { key: [1, 2, 3], checks: [[1, 3, 3], [1, 2, 3], [2, 2, 3]] },
        text: lines(
            'Вопроник: результат теста «Ботаника и экология»',
            'Ученик: Иванова Мария',
            'Класс: 7 «Б»',
            'Первая проверка: 26.12.2026 14:03 (UTC+03:00)',
            'Результат: 2 из 3 (67 %)',
            'Неверно: 2',
            'Проверок: 3',
            'Ответы: 1-3-3 · страница 88b39899'),
    },
    {
        name: 'no answer marked',
        input: { key: [2, 3, 1], checks: [[0, 0, 0]] },
        text: lines(
            'Вопроник: результат теста «Ботаника и экология»',
            'Ученик: Иванова Мария',
            'Класс: 7 «Б»',
            'Первая проверка: 26.12.2026 14:03 (UTC+03:00)',
            'Результат: 0 из 3 (0 %)',
            'Неверно: 1, 2, 3',
            'Проверок: 1',
            'Ответы: 0-0-0 · страница 88b39899'),
    },
    {
        name: 'all right',
        input: { key: [3, 1, 2], checks: [[3, 1, 2]] },
        text: lines(
            'Вопроник: результат теста «Ботаника и экология»',
            'Ученик: Иванова Мария',
            'Класс: 7 «Б»',
            'Первая проверка: 26.12.2026 14:03 (UTC+03:00)',
            'Результат: 3 из 3 (100 %)',
            'Неверно: нет',
            'Проверок: 1',
            'Ответы: 3-1-2 · страница 88b39899'),
    },
    {
        name: 'Cyrillic, quotes and stray whitespace in the title and the name',
        input: {
            title: '  Ёлки «зимой» и "летом"\n\t 2 ', name: ' Пётр  "Петя"\tО\'Нил ', className: ' 10 «А» ',
            key: [1], checks: [[2]],
        },
        text: lines(
            'Вопроник: результат теста «Ёлки «зимой» и "летом" 2»',
            'Ученик: Пётр "Петя" О\'Нил',
            'Класс: 10 «А»',
            'Первая проверка: 26.12.2026 14:03 (UTC+03:00)',
            'Результат: 0 из 1 (0 %)',
            'Неверно: 1',
            'Проверок: 1',
            'Ответы: 2 · страница 88b39899'),
    },
    {
        name: 'no question',
        input: { key: [], checks: [[], []] },
        text: lines(
            'Вопроник: результат теста «Ботаника и экология»',
            'Ученик: Иванова Мария',
            'Класс: 7 «Б»',
            'Первая проверка: 26.12.2026 14:03 (UTC+03:00)',
            'Результат: 0 из 0 (0 %)',
            'Неверно: нет',
            'Проверок: 2',
            'Ответы:  · страница 88b39899'),
    },
    {
        name: 'ten questions, some unanswered, checked again all right',
        input: {
            key: [1, 2, 3, 1, 2, 3, 1, 2, 3, 1],
            checks: [[1, 2, 3, 1, 0, 3, 2, 2, 0, 1], [1, 2, 3, 1, 2, 3, 1, 2, 3, 1]],
        },
        text: lines(
            'Вопроник: результат теста «Ботаника и экология»',
            'Ученик: Иванова Мария',
            'Класс: 7 «Б»',
            'Первая проверка: 26.12.2026 14:03 (UTC+03:00)',
            'Результат: 7 из 10 (70 %)',
            'Неверно: 5, 7, 9',
            'Проверок: 2',
            'Ответы: 1-2-3-1-0-3-2-2-0-1 · страница 88b39899'),
    },
    {
        name: 'empty and blank name and class',
        input: { name: '', className: ' \t ', key: [1], checks: [[1]] },
        text: lines(
            'Вопроник: результат теста «Ботаника и экология»',
            'Ученик: не указано',
            'Класс: не указано',
            'Первая проверка: 26.12.2026 14:03 (UTC+03:00)',
            'Результат: 1 из 1 (100 %)',
            'Неверно: нет',
            'Проверок: 1',
            'Ответы: 1 · страница 88b39899'),
    },
];

// The offset is the zone's at the moment of the check, summer time included.
const ZONES = [
    { zone: 'UTC', at: CHECKED, time: '26.12.2026 11:03 (UTC+00:00)' },
    { zone: 'Asia/Vladivostok', at: CHECKED, time: '26.12.2026 21:03 (UTC+10:00)' },
    { zone: 'America/New_York', at: CHECKED, time: '26.12.2026 06:03 (UTC-05:00)' },
    { zone: 'America/New_York', at: Date.UTC(2026, 6, 1, 11, 3), time: '01.07.2026 07:03 (UTC-04:00)' },
    { zone: 'Asia/Kolkata', at: CHECKED, time: '26.12.2026 16:33 (UTC+05:30)' },
    { zone: 'America/St_Johns', at: CHECKED, time: '26.12.2026 07:33 (UTC-03:30)' },
    { zone: 'Asia/Kolkata', at: Date.UTC(2026, 11, 31, 23, 30), time: '01.01.2027 05:00 (UTC+05:30)' },
    { zone: 'Pacific/Honolulu', at: Date.UTC(2027, 0, 1, 5, 9), time: '31.12.2026 19:09 (UTC-10:00)' },
];

describe('result text', () => {
    for (const { name, input, text } of CASES) {
        it(name, () => {
            assert.equal(textOf(input), text);
        });
    }

    for (const { zone, at, time } of ZONES) {
        it(`first check in ${zone} at ${new Date(at).toISOString()}`, () => {
            const text = textOf({ key: [1], checks: [[1]], zone, at });
            assert.equal(text.split('\n')[3], `Первая проверка: ${time}`);
        });
    }
});

describe('mail link', () => {
    const text = textOf(CASES[0].input);

    it('carries the subject and the text, percent-encoded UTF-8 with CR LF line ends', () => {
        const link = resultMailLink('Результат теста «Ботаника и экология»', text);
        assert.match(link, /^mailto:\?subject=[^&]*&body=[^&]*$/);
        assert.match(link, /^[\x21-\x7e]+$/, 'only printable ASCII in the link');
        const url = new URL(link);
        const subject = decodeURIComponent(/subject=([^&]*)/.exec(url.search)[1]);
        const body = decodeURIComponent(/body=([^&]*)/.exec(url.search)[1]);
        assert.equal(subject, 'Результат теста «Ботаника и экология»');
        assert.equal(body, text.replace(/\n/g, '\r\n'));
        assert.equal(body.split('\r\n').length, 8);
    });

    it('encodes the characters that would end or split the link', () => {
        const link = resultMailLink('a&b=c?d#e', 'x&body=y\n%20+z');
        assert.equal(link, 'mailto:?subject=a%26b%3Dc%3Fd%23e&body=x%26body%3Dy%0D%0A%2520%2Bz');
    });

    it('is none for text no URL can hold', () => {
        assert.equal(resultMailLink('s', 'name \ud800'), null);
    });
});

// The text of the answers handed in on the page without a key, over a table:
// the teacher's results page scores exactly these lines.
const { resultHandInText, resultHandedInNote } =
    new Function(`${source}\nreturn { resultHandInText, resultHandedInNote };`)();

function handInTextOf({ title = 'Ботаника и экология', name = 'Иванова Мария', className = '7 «Б»', answers,
                        zone = 'Europe/Moscow', at = CHECKED }) {
    return inZone(zone, () => resultHandInText({ title, name, className, answers, when: new Date(at), pageId: PAGE_ID }));
}

const HAND_IN_CASES = [
    {
        name: 'three questions, every one answered',
        input: { answers: [1, 3, 2] },
        text: lines(
            'Вопроник: ответы на контрольную «Ботаника и экология»',
            'Ученик: Иванова Мария',
            'Класс: 7 «Б»',
            'Сдано: 26.12.2026 14:03 (UTC+03:00)',
            'Ответы: 1-3-2 · страница 88b39899'),
    },
    {
        name: 'nothing marked',
        input: { answers: [0, 0, 0] },
        text: lines(
            'Вопроник: ответы на контрольную «Ботаника и экология»',
            'Ученик: Иванова Мария',
            'Класс: 7 «Б»',
            'Сдано: 26.12.2026 14:03 (UTC+03:00)',
            'Ответы: 0-0-0 · страница 88b39899'),
    },
    {
        name: 'ten questions, some unanswered',
        input: { answers: [3, 0, 1, 2, 2, 0, 3, 1, 1, 0] },
        text: lines(
            'Вопроник: ответы на контрольную «Ботаника и экология»',
            'Ученик: Иванова Мария',
            'Класс: 7 «Б»',
            'Сдано: 26.12.2026 14:03 (UTC+03:00)',
            'Ответы: 3-0-1-2-2-0-3-1-1-0 · страница 88b39899'),
    },
    {
        name: 'Cyrillic, quotes and stray whitespace in the title, the name and the class',
        input: {
            title: '  Ёлки «зимой» и "летом"\n\t 2 ', name: ' Пётр  "Петя"\tО\'Нил ', className: ' 10 «Б»  (профильный) ',
            answers: [2],
        },
        text: lines(
            'Вопроник: ответы на контрольную «Ёлки «зимой» и "летом" 2»',
            'Ученик: Пётр "Петя" О\'Нил',
            'Класс: 10 «Б» (профильный)',
            'Сдано: 26.12.2026 14:03 (UTC+03:00)',
            'Ответы: 2 · страница 88b39899'),
    },
    {
        name: 'empty and blank name and class',
        input: { name: '', className: ' \t ', answers: [1] },
        text: lines(
            'Вопроник: ответы на контрольную «Ботаника и экология»',
            'Ученик: не указано',
            'Класс: не указано',
            'Сдано: 26.12.2026 14:03 (UTC+03:00)',
            'Ответы: 1 · страница 88b39899'),
    },
    {
        name: 'no question',
        input: { answers: [] },
        text: lines(
            'Вопроник: ответы на контрольную «Ботаника и экология»',
            'Ученик: Иванова Мария',
            'Класс: 7 «Б»',
            'Сдано: 26.12.2026 14:03 (UTC+03:00)',
            'Ответы:  · страница 88b39899'),
    },
];

describe('hand-in text', () => {
    for (const { name, input, text } of HAND_IN_CASES) {
        it(name, () => {
            assert.equal(handInTextOf(input), text);
        });
    }

    for (const { zone, at, time } of ZONES) {
        it(`handed in in ${zone} at ${new Date(at).toISOString()}`, () => {
            const text = handInTextOf({ answers: [1], zone, at });
            assert.equal(text.split('\n')[3], `Сдано: ${time}`);
            const note = inZone(zone, () => resultHandedInNote(new Date(at)));
            assert.equal(note, `Ответы сданы ${time.replace(/ \(UTC.*\)$/, '')}. Результат сообщит учитель.`);
        });
    }
});
