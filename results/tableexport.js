// The class table as text for a spreadsheet: tab-separated for the
// clipboard, and CSV as Russian Excel opens it by a double click (UTF-8 with
// a byte-order mark, ";" between fields, CR LF line ends).
(function (exports) {
    "use strict";

    const HEADERS = ["Ученик", "Класс", "Результат", "%", "Первая проверка", "Проверок", "Замечание"];

    function cellsOf(row) {
        return [
            row.name,
            row.className,
            row.scored ? row.right + " из " + row.count : "",
            row.scored ? String(row.percent) : "",
            row.firstCheck,
            row.checks === null ? "" : String(row.checks),
            row.remarks.join("; "),
        ];
    }

    // A spreadsheet runs a cell that starts like a formula; the students
    // type the names, so such a cell is kept as text.
    function inert(cell) {
        return /^[=+\-@\t\r]/.test(cell) ? "'" + cell : cell;
    }

    function quoted(cell, special) {
        return special.test(cell) ? "\"" + cell.replace(/"/g, "\"\"") + "\"" : cell;
    }

    function lines(rows, separator, special) {
        return [HEADERS].concat(rows.map(cellsOf)).map(function (cells) {
            return cells.map(function (cell) { return quoted(inert(cell), special); }).join(separator);
        });
    }

    function tabSeparated(rows) {
        return lines(rows, "\t", /[\t\r\n"]/).join("\r\n") + "\r\n";
    }

    function csv(rows) {
        return "\uFEFF" + lines(rows, ";", /[;\r\n"]/).join("\r\n") + "\r\n";
    }

    exports.HEADERS = HEADERS;
    exports.cellsOf = cellsOf;
    exports.tabSeparated = tabSeparated;
    exports.csv = csv;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {})));
