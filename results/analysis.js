// The item analysis of a picked page over its counted results (one per
// student): for each question how many answered right, how many chose each
// answer, a discrimination index, and flags a teacher can act on.
(function (exports) {
    "use strict";

    // Below this many results the figures say little.
    const FEW_RESULTS = 10;
    // The share of students in each of the upper and lower groups.
    const GROUP_SHARE = 0.27;
    const TEXT_LENGTH = 60;

    // The start of a question's text as the page shows it, cut at a word.
    function textStart(text) {
        const whole = String(text || "").replace(/\s+/g, " ").trim();
        if (whole.length <= TEXT_LENGTH)
            return whole;
        const cut = whole.slice(0, TEXT_LENGTH);
        const space = cut.lastIndexOf(" ");
        return (space > TEXT_LENGTH / 2 ? cut.slice(0, space) : cut) + "…";
    }

    function groupSize(count) {
        return Math.max(1, Math.round(GROUP_SHARE * count));
    }

    // Each student's weight in a group of size students taken from one end of
    // the order by total: students tied at the group's edge share its last
    // places equally, so the group does not depend on the order of the paste.
    function groupWeights(totals, size, fromTop) {
        const order = totals.map(function (_, i) { return i; }).sort(function (a, b) {
            return fromTop ? totals[b] - totals[a] : totals[a] - totals[b];
        });
        const weights = totals.map(function () { return 0; });
        let left = size;
        for (let start = 0; start < order.length && left > 0;) {
            let end = start;
            while (end < order.length && totals[order[end]] === totals[order[start]])
                end++;
            const tied = end - start;
            const weight = tied <= left ? 1 : left / tied;
            for (let i = start; i < end; i++)
                weights[order[i]] = weight;
            left -= weight * tied;
            start = end;
        }
        return weights;
    }

    function hundredths(value) {
        // + 0 turns a rounded -0 into 0.
        return Math.round(value * 100) / 100 + 0;
    }

    // The share right in the upper 27 % of students by total minus that in
    // the lower 27 %, from -1 to 1.
    function discrimination(rows, q, upper, lower, size) {
        let difference = 0;
        rows.forEach(function (row, i) {
            if (row.rightByQuestion[q])
                difference += upper[i] - lower[i];
        });
        return hundredths(difference / size);
    }

    function flagsOf(question, results) {
        if (question.right === results)
            return ["все ответили верно"];
        const flags = [];
        if (question.right === 0)
            flags.push("никто не ответил верно");
        question.chosen.forEach(function (count, r) {
            if (r + 1 !== question.key && count === 0)
                flags.push("неверный ответ " + (r + 1) + " никто не выбрал");
        });
        if (question.index < 0)
            flags.push("сильные ученики ошибаются чаще слабых: проверьте ключ");
        return flags;
    }

    // rows: the page's counted rows (scoring.js countedRows); page: from
    // readPage, with questions: the text of each question where known.
    function itemAnalysis(rows, page) {
        const results = rows.length;
        const analysis = { page: page, results: results, preliminary: results < FEW_RESULTS, questions: [] };
        if (results === 0)
            return analysis;
        const totals = rows.map(function (row) { return row.right; });
        const size = groupSize(results);
        const upper = groupWeights(totals, size, true);
        const lower = groupWeights(totals, size, false);
        analysis.questions = page.key.map(function (key, q) {
            const chosen = [0, 0, 0];
            let none = 0;
            for (const row of rows) {
                const answer = row.answers[q];
                if (answer >= 1 && answer <= 3)
                    chosen[answer - 1]++;
                else
                    none++;
            }
            const question = {
                number: q + 1,
                text: textStart((page.questions || [])[q]),
                key: key,
                right: chosen[key - 1],
                chosen: chosen,
                none: none,
                index: discrimination(rows, q, upper, lower, size),
            };
            question.flags = flagsOf(question, results);
            return question;
        });
        return analysis;
    }

    exports.FEW_RESULTS = FEW_RESULTS;
    exports.textStart = textStart;
    exports.groupSize = groupSize;
    exports.groupWeights = groupWeights;
    exports.itemAnalysis = itemAnalysis;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {})));
