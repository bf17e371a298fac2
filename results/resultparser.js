// Reads what a teacher pastes (one message or a whole chat) and the test page
// a message belongs to. Two kinds of message: the result text of the test
// page, and the answers to a контрольная sent from the page without a key.
// A classic script, so that the page works from file:// where module scripts
// do not load; node's require() reads it too.
(function (exports) {
    "use strict";

    // Where a message starts, of either kind.
    const START = /Вопроник: (?:результат теста|ответы на контрольную) «/g;
    const SUBMISSION_START = "Вопроник: ответы на контрольную «";

    // After the quotes are stripped and every line break and space run is one
    // space, a message reads the same however a messenger wrapped or quoted it.
    // A line break may also have been dropped outright, hence " ?" between fields.
    // A typed field runs up to the first label after it and never past it, so
    // that a paste full of labels cannot make the match backtrack for ever.
    function upTo(label) {
        return "((?:(?!" + label + ").)*)" + label;
    }
    const TIME = "(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d \\(UTC[+-]\\d\\d:\\d\\d\\)) ?";
    // A ninth hex digit is a damaged identifier, not the page's one.
    const ANSWERS = "Ответы: ?((?:[0-3](?: ?- ?[0-3])*)?) ?· ?страница ([0-9a-fA-F]{8})(?![0-9a-fA-F])";
    const RESULT = new RegExp(
        "^Вопроник: результат теста «" + upTo("» ?Ученик: ") + upTo(" ?Класс: ") + upTo(" ?Первая проверка: ") +
        TIME + "Результат: (\\d+) из (\\d+) \\((\\d+) %\\) ?" +
        "Неверно: (нет|\\d+(?: ?, ?\\d+)*) ?" +
        "Проверок: (\\d+) ?" + ANSWERS);
    const SUBMISSION = new RegExp(
        "^" + SUBMISSION_START + upTo("» ?Ученик: ") + upTo(" ?Класс: ") + upTo(" ?Сдано: ") + TIME + ANSWERS);
    const LOOSE_NAME = /Ученик: ((?:(?! ?Класс:).)*) ?Класс:/;

    // Every whitespace run made one space: a lone space, by far the most
    // common, is left alone rather than replaced by itself (five times faster).
    function collapse(text) {
        return text.replace(/[^\S ]\s*| \s+/g, " ").trim();
    }

    // Quoting marks at line starts (">", "> >"), after line ends of any
    // system; the spaces around them stay within their line.
    function unquotedText(pasted) {
        return pasted.replace(/^[^\S\r\n\u2028\u2029]*(?:>[^\S\r\n\u2028\u2029]?)+/gm, "");
    }

    function numbers(text) {
        return text === "" ? [] : text.split("-").map(Number);
    }

    function wrongNumbers(text) {
        return text === "нет" ? [] : text.split(",").map(Number);
    }

    function broken(kind, piece) {
        const name = LOOSE_NAME.exec(piece);
        return { kind: kind, broken: true, name: name ? name[1] : "", text: piece };
    }

    function readResult(piece) {
        const match = RESULT.exec(piece);
        if (!match)
            return broken("result", piece);
        return {
            kind: "result",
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

    function readSubmission(piece) {
        const match = SUBMISSION.exec(piece);
        if (!match)
            return broken("submission", piece);
        return {
            kind: "submission",
            broken: false,
            title: match[1],
            name: match[2],
            className: match[3],
            submitted: match[4],
            answers: numbers(match[5].replace(/ /g, "")),
            pageId: match[6].toLowerCase(),
        };
    }

    // Every message in the pasted text, in the order they come. Text before
    // the first one and after each one's page identifier is ignored; a
    // message cut short is returned as broken rather than dropped.
    function findResults(pasted) {
        const text = collapse(unquotedText(pasted));
        const starts = [];
        START.lastIndex = 0;
        for (let match = START.exec(text); match; match = START.exec(text))
            starts.push(match.index);
        return starts.map(function (start, i) {
            const piece = text.slice(start, i + 1 < starts.length ? starts[i + 1] : text.length).trim();
            return piece.startsWith(SUBMISSION_START) ? readSubmission(piece) : readResult(piece);
        });
    }

    // The key of a page as the program writes it into the page's script:
    // "vop= 3" in the first line of the check, "var k=[2,3,1]" after it and
    // 'var pageId="88b39899"' after that. The page without a key says
    // 'var pageKind="keyless"' and has no "var k" line. title is the page's
    // <title> as the browser reads it (character references decoded).
    function readPage(source, title) {
        if (/^var pageKind="keyless"\s*$/m.test(source))
            return { error: "keyless" };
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
