// The result text a student sends the teacher after the first check, the
// text of the answers handed in on the page without a key, and the letter
// that carries either. The teacher's results page reads these texts back and
// scores them from «Ответы», so their lines and words stay as they are.
// Pure functions of what they are given: the page's own script (result.js)
// reads the marks, the clock and the fields. Both kinds of page take the
// first part; the second only the page that checks itself, the third only
// the page without a key. The lines go into the page as they stand, without
// the comments.
/* exported resultAfterCheck, resultText, resultMailLink, resultCollapsed */
/* exported resultHandInText, resultHandedInNote */
// @lines ResultText

// Whitespace as a messenger would show it: one space, none at the ends.
function resultCollapsed(text) {
    return String(text).replace(/\s+/g, " ").trim();
}

function resultGiven(text) {
    var given = resultCollapsed(text);
    return given === "" ? "не указано" : given;
}

function resultTwoDigits(number) {
    return (number < 10 ? "0" : "") + number;
}

// The local date and time to the minute.
function resultLocalTime(when) {
    return resultTwoDigits(when.getDate()) + "." + resultTwoDigits(when.getMonth() + 1) + "." +
        when.getFullYear() + " " + resultTwoDigits(when.getHours()) + ":" +
        resultTwoDigits(when.getMinutes());
}

// The same with the zone's offset at that moment (getTimezoneOffset counts
// minutes behind UTC, so a zone east of it is negative there).
function resultTime(when) {
    var offset = -when.getTimezoneOffset();
    var sign = offset < 0 ? "-" : "+";
    var zone = resultTwoDigits(Math.floor(Math.abs(offset) / 60)) + ":" +
        resultTwoDigits(Math.abs(offset) % 60);
    return resultLocalTime(when) + " (UTC" + sign + zone + ")";
}

// The page's own charset is windows-1251, in which a link's raw Cyrillic would
// be sent; percent-encoded UTF-8 arrives as written. A mail's body breaks its
// lines with CR LF. Null where the text cannot be encoded (a lone surrogate).
function resultMailLink(subject, text) {
    try {
        return "mailto:?subject=" + encodeURIComponent(subject) + "&body=" +
            encodeURIComponent(text.replace(/\n/g, "\r\n"));
    } catch (e) {
        return null;
    }
}

// @lines CheckResultText

// What counts of a check: key holds the right radio's position per question,
// marked the marked one's (0 where none is).
function resultFirstCheck(key, marked, when) {
    var wrong = [];
    key.forEach(function (right, q) {
        if (marked[q] !== right)
            wrong.push(q + 1);
    });
    return { count: key.length, right: key.length - wrong.length, wrong: wrong, answers: marked.slice(), when: when };
}

// The result so far after one more confirmed check: the first check is the
// one that counts, later ones only add to the number of checks.
function resultAfterCheck(previous, key, marked, when) {
    return {
        first: previous ? previous.first : resultFirstCheck(key, marked, when),
        checks: previous ? previous.checks + 1 : 1,
    };
}

// result: { title, name, className, first (from resultFirstCheck), checks, pageId }
function resultText(result) {
    var first = result.first;
    var percent = first.count === 0 ? 0 : Math.round(100 * first.right / first.count);
    return [
        "Вопроник: результат теста «" + resultCollapsed(result.title) + "»",
        "Ученик: " + resultGiven(result.name),
        "Класс: " + resultGiven(result.className),
        "Первая проверка: " + resultTime(first.when),
        "Результат: " + first.right + " из " + first.count + " (" + percent + " %)",
        "Неверно: " + (first.wrong.length === 0 ? "нет" : first.wrong.join(", ")),
        "Проверок: " + result.checks,
        "Ответы: " + first.answers.join("-") + " · страница " + result.pageId,
    ].join("\n");
}

// @lines HandInText

// handedIn: { title, name, className, answers (the marked radio's position
// per question, 0 where none, in the order and places of the page that
// checks itself), when, pageId }
function resultHandInText(handedIn) {
    return [
        "Вопроник: ответы на контрольную «" + resultCollapsed(handedIn.title) + "»",
        "Ученик: " + resultGiven(handedIn.name),
        "Класс: " + resultGiven(handedIn.className),
        "Сдано: " + resultTime(handedIn.when),
        "Ответы: " + handedIn.answers.join("-") + " · страница " + handedIn.pageId,
    ].join("\n");
}

// What the results area says once the answers are handed in: nothing of how right they are.
function resultHandedInNote(when) {
    return "Ответы сданы " + resultLocalTime(when) + ". Результат сообщит учитель.";
}
