// Reads what a teacher pastes (one result text or a whole chat) and the test
// page a result belongs to. A classic script, so that the page works from
// file:// where module scripts do not load; node's require() reads it too.
(function (exports) {
    "use strict";

    const START = "Вопроник: результат теста «";

    // After the quotes are stripped and every line break and space run is one
    // space, a result reads the same however a messenger wrapped or quoted it.
    // A line break may also have been dropped outright, hence " ?" between fields.
    // A typed field runs up to the first label after it and never past it, so
    // that a paste full of labels cannot make the match backtrack for ever.
    function upTo(label) {
        return "((?:(?!" + label + ").)*)" + label;
    }
    const RESULT = new RegExp(
        "^Вопроник: результат теста «" + upTo("» ?Ученик: ") + upTo(" ?Класс: ") + upTo(" ?Первая проверка: ") +
        "(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d \\(UTC[+-]\\d\\d:\\d\\d\\)) ?" +
        "Результат: (\\d+) из (\\d+) \\((\\d+) %\\) ?" +
        "Неверно: (нет|\\d+(?: ?, ?\\d+)*) ?" +
        "Проверок: (\\d+) ?" +
        "Ответы: ?((?:[0-3](?: ?- ?[0-3])*)?) ?· ?страница ([0-9a-fA-F]{8})(?![0-9a-fA-F])");
    const LOOSE_NAME = /Ученик: ((?:(?! ?Класс:).)*) ?Класс:/;

    function collapse(text) {
        return text.replace(/\s+/g, " ").trim();
    }

    // Line ends of any system, and quoting marks at line starts (">", "> >").
    function unquotedText(pasted) {
        return pasted.split(/\r\n|\r|\n/)
            .map(function (line) { return line.replace(/^\s*(?:>\s?)+/, ""); })
            .join("\n");
    }

    function numbers(text) {
        return text === "" ? [] : text.split("-").map(Number);
    }

    function wrongNumbers(text) {
        return text === "нет" ? [] : text.split(",").map(Number);
    }

    function readResult(piece) {
        const match = RESULT.exec(piece);
        if (!match) {
            const name = LOOSE_NAME.exec(piece);
            return { broken: true, name: name ? name[1] : "", text: piece };
        }
        return {
            broken: false,
            title: match[1],
            name: match[2],
            className: match[3],
            firstCheck: match[4],
            claimed: {
                right: Number(match[5]),
                count: Number(match[6]),
                percent: Number(match[7]),
                wrong: wrongNumbers(match[8].replace(/ /g, "")),
            },
            checks: Number(match[9]),
            answers: numbers(match[10].replace(/ /g, "")),
            pageId: match[11].toLowerCase(),
        };
    }

    // Every result in the pasted text, in the order they come. Text before
    // the first result and after each one's page identifier is ignored; a
    // result cut short is returned as broken rather than dropped.
    function findResults(pasted) {
        const text = collapse(unquotedText(pasted));
        const results = [];
        let start = text.indexOf(START);
        while (start !== -1) {
            const next = text.indexOf(START, start + START.length);
            results.push(readResult(text.slice(start, next === -1 ? text.length : next).trim()));
            start = next;
        }
        return results;
    }

    // The key of a page as the program writes it into the page's script:
    // "vop= 3" in the first line of the check, "var k=[2,3,1]" after it and
    // 'var pageId="88b39899"' after that. title is the page's <title> as the
    // browser reads it (character references decoded).
    function readPage(source, title) {
        const count = /^var a=0, i=0, l="", vop= ?(\d+), osh=vop, n=0\s*$/m.exec(source);
        const key = /^var k=\[([1-3](?:,[1-3])*)?\]\s*$/m.exec(source);
        if (!count || !key)
            return { error: "not-a-test" };
        const digits = key[1] ? key[1].split(",").map(Number) : [];
        if (digits.length !== Number(count[1]))
            return { error: "not-a-test" };
        const pageId = /^var pageId="([0-9a-f]{8})"\s*$/m.exec(source);
        if (!pageId)
            return { error: "no-page-id" };
        return { title: collapse(title), count: digits.length, key: digits, pageId: pageId[1] };
    }

    exports.findResults = findResults;
    exports.readPage = readPage;
    exports.collapse = collapse;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {})));
