// Chats of a class for the results page's benchmarks: result texts and
// answers to a контрольная of tests/data/results/ten.htm, each under the
// sender's line as a messenger copies it, with a reply between some, and
// chat lines added to reach a size.

import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const TEN = { file: path.join(root, 'tests/data/results/ten.htm'), title: 'Физика: «Сила» & работа',
                     key: [1, 2, 3, 1, 2, 3, 1, 2, 3, 1], pageId: '0a1b2c3d' };

const SURNAMES = ['Иванова', 'Петров', 'Сидорова', 'Кузнецов', 'Смирнова', 'Попов', 'Васильева', 'Ёлкин',
                  'Константинопольская', 'Римский-Корсаков'];
const NAMES = ['Мария', 'Пётр', 'Анна', 'Илья', 'Дарья', 'Глеб'];
const CLASSES = ['7 «Б»', '7Б', '7б', '8 «А»', '8А'];
const CHAT = ['Спасибо, получил.', 'Когда будут оценки?', 'Я отправил ещё раз, вдруг не дошло', '👍',
              'У меня не открывается страница, что делать?', 'Ответы: пришлю вечером'];

function two(n) {
    return String(n).padStart(2, '0');
}

// The n-th student's message: answers drawn from n, so a chat is the same every run.
function messageOf(n) {
    const answers = TEN.key.map((right, q) => ((n * 7 + q * 3) % 5 === 0 ? (right % 3) + 1 : right));
    if (n % 9 === 4)
        answers[n % 10] = 0;
    const name = `${SURNAMES[n % SURNAMES.length]} ${NAMES[Math.floor(n / 10) % NAMES.length]} ${n}`;
    const className = CLASSES[n % CLASSES.length];
    const time = `26.12.2026 ${two(8 + (n % 10))}:${two(n % 60)} (UTC+03:00)`;
    if (n % 3 === 0)
        return [`Вопроник: ответы на контрольную «${TEN.title}»`, `Ученик: ${name}`, `Класс: ${className}`,
                `Сдано: ${time}`, `Ответы: ${answers.join('-')} · страница ${TEN.pageId}`].join('\n');
    const wrong = TEN.key.map((right, q) => (answers[q] === right ? null : q + 1)).filter(Boolean);
    const right = TEN.key.length - wrong.length;
    return [`Вопроник: результат теста «${TEN.title}»`, `Ученик: ${name}`, `Класс: ${className}`,
            `Первая проверка: ${time}`, `Результат: ${right} из 10 (${right * 10} %)`,
            `Неверно: ${wrong.length ? wrong.join(', ') : 'нет'}`, `Проверок: ${1 + (n % 3)}`,
            `Ответы: ${answers.join('-')} · страница ${TEN.pageId}`].join('\n');
}

// results messages, then chat lines up to bytes characters when given.
export function classChat({ results, bytes = 0 }) {
    const parts = [];
    let size = 0;
    for (let n = 0; n < results || size < bytes; n++) {
        const part = n < results ? `${SURNAMES[n % SURNAMES.length]}, [26.12.2026 14:${two(n % 60)}]\n${messageOf(n)}\n`
            : `Ученик ${n}, [26.12.2026 15:${two(n % 60)}]\n${CHAT[n % CHAT.length]}\n`;
        parts.push(part);
        size += part.length + 1;
        if (n < results && n % 4 === 1) {
            const reply = `Учитель, [26.12.2026 14:${two(n % 60)}]\n${CHAT[n % CHAT.length]}\n`;
            parts.push(reply);
            size += reply.length + 1;
        }
    }
    return parts.join('\n');
}
