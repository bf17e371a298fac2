// School marks from the percent in the table: «5», «4» and «3» from the
// teacher's three thresholds, «2» below the last. The thresholds are kept
// in the browser's local storage for this page, the one thing it keeps.
(function (exports) {
    "use strict";

    // The scale most school rules give for a test: 90, 70 and 50 %.
    const DEFAULT_THRESHOLDS = [90, 70, 50];
    const STORAGE_KEY = "vopronik.results.marks";
    const MARKS = ["5", "4", "3"];

    // values: the three fields' texts, for «5», «4» and «3». Whole percents
    // from 0 to 100, each lower than the one before.
    function checkThresholds(values) {
        const texts = values.map(function (value) { return String(value).trim(); });
        if (texts.length !== 3 || !texts.every(function (text) { return /^\d{1,3}$/.test(text); }))
            return { error: "not-whole" };
        const numbers = texts.map(Number);
        if (numbers.some(function (n) { return n > 100; }))
            return { error: "not-whole" };
        if (!(numbers[0] > numbers[1] && numbers[1] > numbers[2]))
            return { error: "not-descending" };
        return { thresholds: numbers };
    }

    // A percent exactly at a threshold takes the higher mark.
    function markOf(percent, thresholds) {
        for (let i = 0; i < MARKS.length; i++)
            if (percent >= thresholds[i])
                return MARKS[i];
        return "2";
    }

    // Every scored row of a test with questions gets its mark.
    function markRows(rows, thresholds) {
        for (const row of rows)
            row.mark = row.scored && row.count > 0 ? markOf(row.percent, thresholds) : "";
    }

    // What the page says of a refused set, with the thresholds still in use.
    function thresholdsProblem(error, thresholds) {
        const inUse = thresholds[0] + ", " + thresholds[1] + " и " + thresholds[2] + " %.";
        if (error === "not-descending")
            return "Пороги должны убывать: «5» выше «4», «4» выше «3»; оценки ставятся по прежним: " + inUse;
        return "Порог — целое число процентов от 0 до 100; оценки ставятся по прежним: " + inUse;
    }

    // storage: window.localStorage, or null where the browser gives none.
    // Whatever is stored and not a good set gives the defaults.
    function loadThresholds(storage) {
        try {
            const stored = JSON.parse(storage.getItem(STORAGE_KEY));
            const checked = Array.isArray(stored) ? checkThresholds(stored) : { error: "none" };
            return checked.thresholds || DEFAULT_THRESHOLDS.slice();
        } catch {
            return DEFAULT_THRESHOLDS.slice();
        }
    }

    // False where the browser refuses to store (a private window, file:// in some).
    function saveThresholds(storage, thresholds) {
        try {
            storage.setItem(STORAGE_KEY, JSON.stringify(thresholds));
            return true;
        } catch {
            return false;
        }
    }

    exports.DEFAULT_THRESHOLDS = DEFAULT_THRESHOLDS;
    exports.STORAGE_KEY = STORAGE_KEY;
    exports.checkThresholds = checkThresholds;
    exports.thresholdsProblem = thresholdsProblem;
    exports.markOf = markOf;
    exports.markRows = markRows;
    exports.loadThresholds = loadThresholds;
    exports.saveThresholds = saveThresholds;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {})));
