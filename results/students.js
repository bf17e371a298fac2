// Who is who in the class table: one class however its students spell it,
// one student however the name's letter case goes, and the one result of
// each student that counts in the page's figures.
(function (exports) {
    "use strict";

    const UNNAMED = "не указано";
    const NOT_COUNTED = "не входит в итоги: засчитан более ранний результат этого ученика";
    const REPEATED = "у этого ученика несколько разных результатов";

    // 7Б, 7 «Б», 7 Б, 7б, 7-Б, 7 "Б" and 7 „Б“ are one class: the key drops
    // spaces, quotes of every kind and dashes, and ignores letter case.
    function classKey(className) {
        return className.replace(/[\s"'«»„“”‘’‚‹›\-‐‑‒–—]/g, "").toLocaleUpperCase("ru");
    }

    function nameKey(name) {
        return name.toLocaleLowerCase("ru").replace(/ё/g, "е");
    }

    // Each class is shown in the spelling most of its rows have; of equally
    // frequent ones, the first pasted.
    function unifyClasses(rows) {
        const spellings = new Map();
        for (const row of rows) {
            if (row.broken)
                continue;
            row.classKey = classKey(row.className);
            const counts = spellings.get(row.classKey) || new Map();
            counts.set(row.className, (counts.get(row.className) || 0) + 1);
            spellings.set(row.classKey, counts);
        }
        const shown = new Map();
        spellings.forEach(function (counts, key) {
            let best = null;
            counts.forEach(function (count, spelling) {
                if (best === null || count > counts.get(best))
                    best = spelling;
            });
            shown.set(key, best);
        });
        for (const row of rows)
            if (!row.broken)
                row.className = shown.get(row.classKey);
    }

    // A student of one test: a practice result and a graded one are apart;
    // a контрольная sent and a sheet typed are both graded, one test.
    function personOf(row) {
        const graded = row.kind === "submission" || row.kind === "paper";
        return [graded ? "graded" : row.kind, row.title, nameKey(row.name), row.classKey].join("\n");
    }

    function named(row) {
        return !row.broken && row.name !== UNNAMED;
    }

    // "DD.MM.YYYY HH:MM (UTC+HH:MM)" as milliseconds since 1970 UTC.
    function instant(time) {
        const t = /^(\d\d)\.(\d\d)\.(\d{4}) (\d\d):(\d\d) \(UTC([+-])(\d\d):(\d\d)\)$/.exec(time);
        if (!t)
            return Infinity;
        const local = Date.UTC(Number(t[3]), Number(t[2]) - 1, Number(t[1]), Number(t[4]), Number(t[5]));
        const offset = (t[6] === "-" ? -1 : 1) * (Number(t[7]) * 60 + Number(t[8]));
        return local - offset * 60000;
    }

    // Two different results under one name are both kept, each marked; of a
    // student's scored results only the earliest counts (of the same minute,
    // the first pasted), and the others say so.
    function markStudents(rows) {
        const byPerson = new Map();
        for (const row of rows) {
            if (!named(row))
                continue;
            const person = personOf(row);
            byPerson.set(person, (byPerson.get(person) || []).concat([row]));
        }
        for (const row of rows) {
            row.counted = row.scored;
            if (!row.broken && row.name === UNNAMED)
                row.remarks.push("имя не указано");
        }
        byPerson.forEach(function (own) {
            if (own.length < 2)
                return;
            for (const row of own)
                row.remarks.push(REPEATED);
            const scored = own.filter(function (row) { return row.scored; });
            let first = null;
            for (const row of scored)
                if (first === null || instant(row.firstCheck) < instant(first.firstCheck))
                    first = row;
            for (const row of scored) {
                if (row !== first) {
                    row.counted = false;
                    row.remarks.push(NOT_COUNTED);
                }
            }
        });
    }

    // Numbers in a class sort as numbers (7 «Б» before 10 «А»); names in
    // Russian order, ё beside е; one student's results by time, whatever the
    // letter case of each.
    const collator = new Intl.Collator("ru", { numeric: true });
    const letters = new Intl.Collator("ru", { sensitivity: "base" });

    function byClassAndName(a, b) {
        return collator.compare(a.classKey, b.classKey) || letters.compare(a.name, b.name) ||
            instant(a.firstCheck) - instant(b.firstCheck) || collator.compare(a.name, b.name);
    }

    exports.classKey = classKey;
    exports.unifyClasses = unifyClasses;
    exports.markStudents = markStudents;
    exports.byClassAndName = byClassAndName;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {})));
