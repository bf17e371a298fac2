// Turns the results found in a paste into the class table: each score
// recomputed from the answers with the key of the page picked for it, the
// same result counted once, and what the teacher should know in a remark.
(function (exports) {
    "use strict";

    function sameNumbers(a, b) {
        return a.length === b.length && a.every(function (n, i) { return n === b[i]; });
    }

    function percentOf(right, count) {
        return count === 0 ? 0 : Math.round((100 * right) / count);
    }

    // A result is the first check of one loaded page: a later message of the
    // same check differs only in «Проверок», and is the same result.
    function identity(result) {
        if (result.broken)
            return "broken\n" + result.text;
        const c = result.claimed;
        return [result.pageId, result.title, result.name, result.className, result.firstCheck,
                c.right, c.count, c.percent, c.wrong.join(","), result.answers.join("-")].join("\n");
    }

    function distinctResults(results) {
        const kept = new Map();
        for (const result of results) {
            const key = identity(result);
            const earlier = kept.get(key);
            if (!earlier)
                kept.set(key, result);
            else if (!result.broken && result.checks > earlier.checks)
                kept.set(key, result);
        }
        return Array.from(kept.values());
    }

    function scoreAgainst(result, page) {
        const count = page.count;
        if (result.answers.length !== count)
            return { remarks: ["ответов в сообщении " + result.answers.length + ", а вопросов в тесте " + count +
                               ": сообщение повреждено, не засчитано"] };
        const rightByQuestion = result.answers.map(function (a, q) { return a === page.key[q]; });
        const right = rightByQuestion.filter(Boolean).length;
        const wrong = [];
        rightByQuestion.forEach(function (isRight, q) {
            if (!isRight)
                wrong.push(q + 1);
        });
        const percent = percentOf(right, count);
        const c = result.claimed;
        const remarks = [];
        if (c.right !== right || c.count !== count || c.percent !== percent || !sameNumbers(c.wrong, wrong))
            remarks.push("сообщение изменено вручную (в нём " + c.right + " из " + c.count + ", " + c.percent +
                         " %): засчитан результат по ответам");
        return { scored: true, right: right, count: count, percent: percent, rightByQuestion: rightByQuestion,
                 remarks: remarks };
    }

    function notScored(result, pages) {
        if (pages.some(function (p) { return p.title === result.title; }))
            return "результат другой страницы этого теста (страница " + result.pageId +
                   " не выбрана): не засчитан";
        return "результат теста «" + result.title + "» (страница " + result.pageId +
               "), страница которого не выбрана: не засчитан";
    }

    function rowOf(result, pages) {
        if (result.broken)
            return { broken: true, name: result.name, className: "", firstCheck: "", checks: null, scored: false,
                     remarks: ["результат неполный или повреждён: не прочитан"] };
        const row = { name: result.name, className: result.className, firstCheck: result.firstCheck,
                      checks: result.checks, title: result.title, pageId: result.pageId, scored: false,
                      remarks: [] };
        const page = pages.find(function (p) { return p.pageId === result.pageId; });
        if (!page) {
            row.remarks.push(notScored(result, pages));
            return row;
        }
        const score = scoreAgainst(result, page);
        row.remarks = score.remarks;
        if (score.scored) {
            row.scored = true;
            row.right = score.right;
            row.count = score.count;
            row.percent = score.percent;
            row.rightByQuestion = score.rightByQuestion;
        }
        if (pages.length > 1)
            row.remarks.push("страница " + page.pageId);
        return row;
    }

    const UNNAMED = "не указано";

    function personOf(row) {
        return [row.title, row.name.toLowerCase(), row.className.toLowerCase()].join("\n");
    }

    // Two different results under one name are both kept, each marked.
    function markRepeatedNames(rows) {
        const counts = new Map();
        for (const row of rows)
            if (!row.broken && row.name !== UNNAMED)
                counts.set(personOf(row), (counts.get(personOf(row)) || 0) + 1);
        for (const row of rows) {
            if (!row.broken && row.name === UNNAMED)
                row.remarks.push("имя не указано");
            else if (!row.broken && counts.get(personOf(row)) > 1)
                row.remarks.push("у этого ученика несколько разных результатов");
        }
    }

    // Numbers in a class sort as numbers: 7 «Б» before 10 «А».
    const collator = new Intl.Collator("ru", { numeric: true });

    function byClassAndName(a, b) {
        return collator.compare(a.className, b.className) || collator.compare(a.name, b.name);
    }

    // results: from findResults; pages: from readPage, as picked.
    function classTable(results, pages) {
        const rows = distinctResults(results).map(function (r) { return rowOf(r, pages); });
        markRepeatedNames(rows);
        const scored = rows.filter(function (r) { return r.scored; }).sort(byClassAndName);
        const others = rows.filter(function (r) { return !r.scored; });
        return scored.concat(others);
    }

    function median(values) {
        const sorted = values.slice().sort(function (a, b) { return a - b; });
        const middle = Math.floor(sorted.length / 2);
        return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }

    // Per picked page with scored rows: how many answered each question
    // right, and the mean and median of the right answers.
    function pageSummaries(rows, pages) {
        return pages.map(function (page) {
            const own = rows.filter(function (r) { return r.scored && r.pageId === page.pageId; });
            if (own.length === 0)
                return { page: page, results: 0 };
            const rights = own.map(function (r) { return r.right; });
            return {
                page: page,
                results: own.length,
                rightPerQuestion: page.key.map(function (_, q) {
                    return own.filter(function (r) { return r.rightByQuestion[q]; }).length;
                }),
                meanRight: rights.reduce(function (s, n) { return s + n; }, 0) / own.length,
                medianRight: median(rights),
            };
        });
    }

    exports.classTable = classTable;
    exports.pageSummaries = pageSummaries;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {})));
