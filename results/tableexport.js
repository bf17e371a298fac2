// The class table and the item analysis as cells: what the page draws, and
// as text for a spreadsheet: tab-separated for the clipboard, and CSV as
// Russian Excel opens it by a double click (UTF-8 with a byte-order mark,
// ";" between fields, CR LF line ends).
(function (exports) {
    "use strict";

    const HEADERS = ["Ученик", "Класс", "Результат", "%", "Оценка", "Первая проверка", "Проверок", "Замечание"];
    const ANALYSIS_HEADERS = ["№", "Вопрос", "Верно", "Ответ 1", "Ответ 2", "Ответ 3", "Без ответа", "Индекс",
                              "Замечание"];
    const SUBMISSION = "контрольная";
    const PAPER = "бумага";
    const PRELIMINARY = "мало результатов: выводы предварительные";

    // How the result came: the checks of the page, «контрольная», or the
    // sheet's variant.
    function checksCell(row) {
        if (row.kind === "paper")
            return row.variant === null || row.variant === undefined ? PAPER : "бумага, вариант " + row.variant;
        if (row.kind === "submission" && !row.broken)
            return SUBMISSION;
        return row.checks === null ? "" : String(row.checks);
    }

    function cellsOf(row) {
        return [
            row.name,
            row.className,
            row.scored ? row.right + " из " + row.count : "",
            row.scored ? String(row.percent) : "",
            row.mark || "",
            row.firstCheck,
            checksCell(row),
            row.remarks.join("; "),
        ];
    }

    function percent(part, whole) {
        return whole === 0 ? 0 : Math.round((100 * part) / whole);
    }

    function decimal(value) {
        return value.toLocaleString("ru-RU", { minimumFractionDigits: 2, maximumFractionDigits: 2 });
    }

    // One row of cells a question; the right answer's count says so.
    function analysisCells(analysis) {
        return analysis.questions.map(function (question) {
            return [String(question.number), question.text,
                    question.right + " (" + percent(question.right, analysis.results) + " %)"]
                .concat(question.chosen.map(function (count, r) {
                    return r + 1 === question.key ? count + " (верный)" : String(count);
                }))
                .concat([String(question.none), decimal(question.index), question.flags.join("; ")]);
        });
    }

    function analysisHeading(analysis) {
        return "«" + analysis.page.title + "» (страница " + analysis.page.pageId + "): засчитано результатов: " +
            analysis.results;
    }

    // A spreadsheet runs a cell that starts like a formula; the students
    // type the names and the teacher the questions, so such a cell is kept
    // as text. A plain number is no formula and stays a number.
    function inert(cell) {
        return /^[=+\-@\t\r]/.test(cell) && !/^-\d+(?:,\d+)?$/.test(cell) ? "'" + cell : cell;
    }

    function quoted(cell, special) {
        return special.test(cell) ? "\"" + cell.replace(/"/g, "\"\"") + "\"" : cell;
    }

    function lines(table, separator, special) {
        return table.map(function (cells) {
            return cells.map(function (cell) { return quoted(inert(cell), special); }).join(separator);
        });
    }

    const TAB_SPECIAL = /[\t\r\n"]/;

    function tabSeparated(rows) {
        return lines([HEADERS].concat(rows.map(cellsOf)), "\t", TAB_SPECIAL).join("\r\n") + "\r\n";
    }

    function csv(rows) {
        return "\uFEFF" + lines([HEADERS].concat(rows.map(cellsOf)), ";", /[;\r\n"]/).join("\r\n") + "\r\n";
    }

    // analyses: those of the pages with counted results. Each page: its
    // heading, the note of few results where it applies, the cells, and an
    // empty line before the next.
    function analysisTabSeparated(analyses) {
        return analyses.map(function (analysis) {
            const head = [[analysisHeading(analysis)]].concat(analysis.preliminary ? [[PRELIMINARY]] : []);
            return lines(head.concat([ANALYSIS_HEADERS], analysisCells(analysis)), "\t", TAB_SPECIAL)
                .join("\r\n") + "\r\n";
        }).join("\r\n");
    }

    exports.HEADERS = HEADERS;
    exports.ANALYSIS_HEADERS = ANALYSIS_HEADERS;
    exports.PRELIMINARY = PRELIMINARY;
    exports.cellsOf = cellsOf;
    exports.analysisCells = analysisCells;
    exports.analysisHeading = analysisHeading;
    exports.tabSeparated = tabSeparated;
    exports.csv = csv;
    exports.analysisTabSeparated = analysisTabSeparated;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {})));
