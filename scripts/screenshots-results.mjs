// The manual's picture of the results page: the table of a class made from
// pasted messages, one changed by hand and one of another page, in headless
// Chromium.
//   node scripts/screenshots-results.mjs PICTURE.png
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(repo, 'tests/browser/package.json'));
const puppeteer = require('puppeteer-core');
const [picture] = process.argv.slice(2);

function message(name, time, answers, claimed, wrong, checks, pageId = '88b39899') {
    return ['Вопроник: результат теста «Ботаника и экология»', `Ученик: ${name}`, 'Класс: 7 «Б»',
            `Первая проверка: 26.12.2026 ${time} (UTC+03:00)`, `Результат: ${claimed}`, `Неверно: ${wrong}`,
            `Проверок: ${checks}`, `Ответы: ${answers} · страница ${pageId}`].join('\n');
}
// A chat as a messenger copies it: the sender and time above each message.
const chat = [
    ['Иванова Мария', '14:03', '2-1-1', '2 из 3 (67 %)', '2', 3],
    ['Петров Пётр', '14:05', '1-3-1', '3 из 3 (100 %)', 'нет', 1],
    ['Смирнова Анна', '14:06', '2-3-1', '3 из 3 (100 %)', 'нет', 1],
    ['Кузнецов Илья', '14:06', '2-3-2', '2 из 3 (67 %)', '3', 2],
    ['Волкова Дарья', '14:08', '1-1-3', '3 из 3 (100 %)', 'нет', 1, '3fa0c2d1'],
].map(([name, time, ...rest]) => `${name}, [26.12.2026 ${time}]\n${message(name, time, ...rest)}`).join('\n\n');

const args = process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 960, height: 800 });
    await page.goto(pathToFileURL(path.join(repo, 'results/results.html')).href, { waitUntil: 'load' });
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#pageFiles')]);
    await chooser.accept([path.join(repo, 'tests/data/results/botany.htm')]);
    await page.waitForFunction(() => document.querySelectorAll('#pageList li').length === 1);
    await page.evaluate(text => {
        const field = document.getElementById('pasted');
        field.value = text;
        field.dispatchEvent(new Event('input'));
    }, chat);
    const box = await (await page.$('section[aria-labelledby="table-heading"]')).boundingBox();
    const margin = 8;
    await page.screenshot({ path: picture, clip: { x: box.x - margin, y: box.y - margin,
                                                   width: box.width + 2 * margin, height: box.height + 2 * margin } });
    console.log(`wrote ${path.relative(repo, picture)}`);
} finally {
    await browser.close();
}
