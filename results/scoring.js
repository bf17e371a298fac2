// Turns the messages found in a paste into the class table: each score
// recomputed from the answers with the key of the page picked for it, the
// same message counted once, and what the teacher should know in a remark.
(function (exports, students) {
    "use strict";

    function sameNumbers(a, b) {
        return a.length === b.length && a.every(function (n, i) { return n === b[i]; });
    }

    function percentOf(right, count) {
        return count === 0 ? 0 : Math.round((100 * right) / count);
    }

    // A result is the first check of one loaded page: a later message of the
    // same check differs only in «Проверок», and is the same result. Two
    // loads with the same answers differ in the time of their first check.
    function identity(result) {
        if (result.broken)
            return [result.kind, "broken", result.text].join("\n");
        // A sheet typed twice, in whatever letters, is one result.
        if (result.kind === "paper")
            return [result.kind, result.pageId, result.variant, result.name, result.className,
                    result.answers ? result.answers.join("-") : result.text].join("\n");
        if (result.kind === "submission")
            return [result.kind, result.pageId, result.title, result.name, result.className, result.submitted,
                    result.answers.join("-")].join("\n");
        const c = result.claimed;
        return [result.kind, result.pageId, result.title, result.name, result.className, result.firstCheck,
                c.right, c.count, c.percent, c.wrong.join(","), result.answers.join("-")].join("\n");
    }

    function distinctResults(results) {
        const kept = new Map();
        for (const result of results) {
            const key = identity(result);
            const earlier = kept.get(key);
            if (!earlier)
                kept.set(key, result);
            else if (result.kind === "result" && !result.broken && result.checks > earlier.checks)
                kept.set(key, result);
        }
        return Array.from(kept.values());
    }

    // What the message says that the answers do not: the score, else the
    // wrong answers alone, and a check count no checked page can give.
    function changedByHand(result, score) {
        const c = result.claimed;
        const differs = [];
        if (c.right !== score.right || c.count !== score.count || c.percent !== score.percent)
            differs.push(c.right + " из " + c.count + ", " + c.percent + " %");
        else if (!sameNumbers(c.wrong, score.wrong))
            differs.push("неверно: " + (c.wrong.length ? c.wrong.join(", ") : "нет"));
        if (result.checks === 0)
            differs.push("проверок: 0");
        return differs.length === 0 ? [] : ["сообщение изменено вручную (в нём " + differs.join(", ") +
                                            "): засчитан результат по ответам"];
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
        const score = { scored: true, right: right, count: count, percent: percentOf(right, count),
                        wrong: wrong, rightByQuestion: rightByQuestion };
        score.remarks = result.kind === "result" ? changedByHand(result, score) : [];
        return score;
    }

    function notScored(result, pages) {
        const otherPage = pages.some(function (p) { return p.title === result.title; });
        if (result.kind === "submission")
            return otherPage
                ? "ответы на контрольную по другой странице этого теста (страница " + result.pageId +
                  " не выбрана): не засчитаны"
                : "ответы на контрольную «" + result.title + "» (страница " + result.pageId +
                  "), страница теста которой не выбрана: не засчитаны";
        if (otherPage)
            return "результат другой страницы этого теста (страница " + result.pageId + " не выбрана): не засчитан";
        return "результат теста «" + result.title + "» (страница " + result.pageId +
               "), страница которого не выбрана: не засчитан";
    }

    const BROKEN = {
        result: "результат неполный или повреждён: не прочитан",
        submission: "ответы на контрольную неполные или повреждены: не прочитаны",
    };

    // A typed line that does not read says so with its text.
    function brokenRow(result) {
        return { kind: result.kind, broken: true, name: result.name || "", className: "", firstCheck: "",
                 checks: null, scored: false, remarks: [result.kind === "paper" ? result.remark : BROKEN[result.kind]] };
    }

    // A sheet has no time; what keeps it from being scored (paperanswers.js)
    // is its remark.
    function firstRow(result) {
        const row = { kind: result.kind, name: result.name, className: result.className, firstCheck: result.firstCheck,
                      checks: result.checks, title: result.title, pageId: result.pageId, scored: false, remarks: [] };
        if (result.kind === "submission") {
            row.firstCheck = result.submitted;
            row.checks = null;
        } else if (result.kind === "paper") {
            row.firstCheck = "";
            row.checks = null;
            row.variant = result.variant;
            if (result.remark)
                row.remarks.push(result.remark);
        }
        return row;
    }

    function rowOf(result, pages) {
        if (result.broken)
            return brokenRow(result);
        const row = firstRow(result);
        if (row.remarks.length)
            return row;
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
            row.answers = result.answers;
        }
        return row;
    }

    // results: from findResults; pages: from readPage, as picked. The scored
    // rows in the order of a class register, then those not scored as pasted.
    function classTable(results, pages) {
        const rows = distinctResults(results).map(function (r) { return rowOf(r, pages); });
        students.unifyClasses(rows);
        students.markStudents(rows);
        const scored = rows.filter(function (r) { return r.scored; }).sort(students.byClassAndName);
        const others = rows.filter(function (r) { return !r.scored; });
        return scored.concat(others);
    }

    function median(values) {
        const sorted = values.slice().sort(function (a, b) { return a - b; });
        const middle = Math.floor(sorted.length / 2);
        return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }

    // The rows that count for a page: scored with it, one per student.
    function countedRows(rows, page) {
        return rows.filter(function (r) { return r.counted && r.pageId === page.pageId; });
    }

    // Per picked page with counted rows: how many answered each question
    // right, and the mean and median of the right answers.
    function pageSummaries(rows, pages) {
        return pages.map(function (page) {
            const own = countedRows(rows, page);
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
    exports.countedRows = countedRows;
    exports.pageSummaries = pageSummaries;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {}),
  typeof module === "object" && module.exports ? require("./students.js") : globalThis.VopronikResults));
