// Reads the lines a teacher types from paper sheets, one a sheet:
//   В2 Иванова Мария, 7Б: АБВВА-БАВБ
// the variant, the name, the class after a comma, and after the colon one
// letter a question in the sheet's order, "-" or "0" where none is marked.
// The letters may come in Latin (A, B, V) and in either case, spaces
// anywhere; the variant's «В» may be typed as B or V, or left out. A line
// that does not read keeps its text, so nothing typed is lost. A classic
// script, so that the results page works from file://; node's require()
// reads it too.
(function (exports) {
    "use strict";

    // Letters as typed, Cyrillic and Latin, to 1 to 3 for «А», «Б», «В»,
    // and the marks of no answer to 0. Word processors and phones turn a
    // typed "-" into a dash.
    const LETTERS = {
        "А": 1, "а": 1, "A": 1, "a": 1,
        "Б": 2, "б": 2, "B": 2, "b": 2,
        "В": 3, "в": 3, "V": 3, "v": 3,
        "-": 0, "0": 0, "–": 0, "—": 0,
    };
    const LINE = /^(?:[ВвBbVv]?\s*(\d+)\s*)?([^:,]*?)\s*(?:,\s*([^:]*?)\s*)?:(.*)$/;

    function collapse(text) {
        return text.replace(/\s+/g, " ").trim();
    }

    function lettersOf(typed) {
        const letters = [];
        for (const character of typed.replace(/\s+/g, "")) {
            if (!Object.prototype.hasOwnProperty.call(LETTERS, character))
                return null;
            letters.push(LETTERS[character]);
        }
        return letters;
    }

    // One typed line: { variant (null when not typed), name, className,
    // letters: 0 to 3 a question, text } or { broken: true, text, remark }.
    function readPaperLine(line) {
        const text = collapse(line);
        const match = LINE.exec(text);
        const letters = match ? lettersOf(match[4]) : null;
        if (!match || !letters)
            return { broken: true, text: text, remark: "строка не прочитана: " + text };
        return {
            broken: false,
            variant: match[1] === undefined ? null : Number(match[1]),
            name: match[2],
            className: match[3] === undefined ? "" : match[3],
            letters: letters,
            text: text,
        };
    }

    // Every line that holds more than spaces, in the order typed.
    function readPaperLines(typed) {
        return typed.split(/\r\n|\r|\n/)
            .filter(function (line) { return line.trim() !== ""; })
            .map(readPaperLine);
    }

    exports.readPaperLine = readPaperLine;
    exports.readPaperLines = readPaperLines;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {})));
