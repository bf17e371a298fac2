// The texts students send the teacher, as the pages write them, for the
// results page's tests: the result text of the test page, the answers to a
// контрольная from the page without a key, and a chat that carries them.

// A result text; fields not given are those of a right 2 of 3 on
// tests/data/results/botany.htm (key 2,3,1).
export function message(fields = {}) {
    const f = {
        title: 'Ботаника и экология', name: 'Иванова Мария', className: '7 «Б»',
        time: '26.12.2026 14:03 (UTC+03:00)', result: '2 из 3 (67 %)', wrong: '2', checks: 3,
        answers: '2-1-1', pageId: '88b39899', ...fields,
    };
    return [
        `Вопроник: результат теста «${f.title}»`,
        `Ученик: ${f.name}`,
        `Класс: ${f.className}`,
        `Первая проверка: ${f.time}`,
        `Результат: ${f.result}`,
        `Неверно: ${f.wrong}`,
        `Проверок: ${f.checks}`,
        `Ответы: ${f.answers} · страница ${f.pageId}`,
    ].join('\n');
}

// The answers to a контрольная, in the ordinary page's places; fields not
// given are those of botany.htm answered 2 of 3 right.
export function submission(fields = {}) {
    const f = {
        title: 'Ботаника и экология', name: 'Иванова Мария', className: '7 «Б»',
        time: '26.12.2026 14:03 (UTC+03:00)', answers: '2-1-1', pageId: '88b39899', ...fields,
    };
    return [
        `Вопроник: ответы на контрольную «${f.title}»`,
        `Ученик: ${f.name}`,
        `Класс: ${f.className}`,
        `Сдано: ${f.time}`,
        `Ответы: ${f.answers} · страница ${f.pageId}`,
    ].join('\n');
}

// As a messenger's desktop app copies several messages: sender and time
// lines between them, an empty line after each.
export function chat(messages) {
    return messages.map((text, i) => `Ученик ${i + 1}, [26.12.2026 14:${String(10 + i).padStart(2, '0')}]\n${text}\n`)
        .join('\n');
}
