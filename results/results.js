// The results page: picked test pages, the pasted text and the typed paper
// sheets in, the class table and the item analysis out. Reading, scoring, marks, the analysis and
// the exports live in files of their own; this file only reads files, draws
// and exports. Every text that came from a file or a paste goes in as
// textContent, never as markup.
(function () {
    "use strict";

    const R = globalThis.VopronikResults;
    const pages = [];
    const pageNotes = [];
    const MARK_FIELDS = ["mark5", "mark4", "mark3"];
    let storage = null;
    let thresholds = R.DEFAULT_THRESHOLDS.slice();
    let rows = [];
    let analyses = [];

    function element(tag, text, className) {
        const node = document.createElement(tag);
        if (text !== undefined)
            node.textContent = text;
        if (className)
            node.className = className;
        return node;
    }

    function readBytes(file) {
        return new Promise(function (resolve, reject) {
            const reader = new FileReader();
            reader.onload = function () { resolve(new Uint8Array(reader.result)); };
            reader.onerror = function () { reject(reader.error); };
            reader.readAsArrayBuffer(file);
        });
    }

    // The page's policy requires Trusted Types for every markup sink and
    // allows this one policy, kept here: a picked file parsed by DOMParser
    // into a document of its own, which runs no script, loads nothing and is
    // never shown; only texts are read from it.
    const pickedFile = window.trustedTypes
        ? window.trustedTypes.createPolicy("vopronik-picked-file", { createHTML: function (source) { return source; } })
        : null;

    function parsed(source) {
        return new DOMParser().parseFromString(pickedFile ? pickedFile.createHTML(source) : source, "text/html");
    }

    // The title and each question's text as the browser reads them: markup
    // dropped, character references decoded. A variants document holds its
    // questions in its template.
    function readPageFile(source) {
        const doc = parsed(source);
        const page = R.readPage(source, doc.title);
        if (!page.error) {
            page.questions = page.key.map(function (_, q) {
                const question = doc.getElementById("Q" + q);
                return question ? question.textContent : "";
            });
            return page;
        }
        const variants = page.error === "not-a-test" ? R.readVariantsDocument(source, doc.title) : page;
        if (variants.error)
            return page;
        const template = doc.getElementById("test");
        const texts = template ? Array.from(template.content.querySelectorAll(".question"),
                                            function (question) { return question.textContent; }) : [];
        variants.questions = variants.questions.map(function (_, q) { return texts[q] || ""; });
        return variants;
    }

    async function addPage(file) {
        let page;
        try {
            page = readPageFile(R.decodePage(await readBytes(file)));
        } catch {
            page = { error: "unreadable" };
        }
        pageNotes.push(R.pickPage(pages, page, file.name));
    }

    async function addPages(files) {
        for (const file of Array.from(files))
            await addPage(file);
        showPages();
        update();
    }

    function showPages() {
        const list = document.getElementById("pageList");
        list.replaceChildren.apply(list, pageNotes.map(function (note) {
            return element("li", note.text, note.error ? "page-error" : undefined);
        }));
    }

    const COLUMN_CLASSES = ["name", "short", "short", "number", "number", "short", "number", "remark"];

    function rowClass(row) {
        if (!row.scored)
            return "not-scored";
        const classes = [];
        if (!row.counted)
            classes.push("not-counted");
        if (row.remarks.length)
            classes.push("remark");
        return classes.join(" ");
    }

    function showTable() {
        const body = document.querySelector("#results tbody");
        body.replaceChildren.apply(body, rows.map(function (row) {
            const tr = element("tr", undefined, rowClass(row));
            R.cellsOf(row).forEach(function (cell, column) {
                tr.appendChild(element("td", cell, COLUMN_CLASSES[column]));
            });
            return tr;
        }));
        document.getElementById("empty").hidden = rows.length > 0;
        document.getElementById("tableTitle").textContent =
            pages.map(function (p) { return "«" + p.title + "» (страница " + p.pageId + ")"; }).join(", ");
    }

    function decimal(value) {
        return (Math.round(value * 10) / 10).toLocaleString("ru-RU");
    }

    function headerRow(cells) {
        const tr = element("tr");
        cells.forEach(function (cell) {
            const th = tr.appendChild(element("th", cell));
            th.scope = "col";
        });
        return tr;
    }

    const ANALYSIS_CLASSES = ["number", "question", "short", "number", "number", "number", "number", "number",
                              "remark"];

    function analysisOf(analysis) {
        const block = element("div", undefined, "analysis");
        block.appendChild(element("h4", "Анализ вопросов"));
        if (analysis.preliminary)
            block.appendChild(element("p", R.PRELIMINARY, "preliminary"));
        const table = element("table", undefined, "analysis-table");
        table.appendChild(element("thead")).appendChild(headerRow(R.ANALYSIS_HEADERS));
        const body = table.appendChild(element("tbody"));
        R.analysisCells(analysis).forEach(function (cells, q) {
            const tr = body.appendChild(element("tr", undefined, analysis.questions[q].flags.length ? "flagged" : ""));
            cells.forEach(function (cell, column) {
                const key = column >= 3 && column <= 5 && column - 2 === analysis.questions[q].key;
                tr.appendChild(element("td", cell, ANALYSIS_CLASSES[column] + (key ? " key" : "")));
            });
        });
        block.appendChild(table);
        return block;
    }

    function summaryOf(summary, analysis) {
        const page = summary.page;
        const block = element("div", undefined, "page-summary");
        block.appendChild(element("h3", "«" + page.title + "» (страница " + page.pageId + "): засчитано результатов: " +
                                        summary.results));
        if (summary.results === 0)
            return block;
        const n = page.count;
        const percent = function (right) { return n === 0 ? 0 : (100 * right) / n; };
        block.appendChild(element("p", "Среднее: " + decimal(summary.meanRight) + " из " + n + " (" +
                                       decimal(percent(summary.meanRight)) + " %), медиана: " +
                                       decimal(summary.medianRight) + " из " + n + " (" +
                                       decimal(percent(summary.medianRight)) + " %)."));
        if (n === 0)
            return block;
        // One column a question, so that the table stays short on paper.
        const table = element("table", undefined, "questions");
        const numbers = table.appendChild(element("thead")).appendChild(element("tr"));
        const rights = table.appendChild(element("tbody")).appendChild(element("tr"));
        numbers.appendChild(element("th", "Вопрос"));
        rights.appendChild(element("th", "Ответили верно"));
        summary.rightPerQuestion.forEach(function (right, q) {
            numbers.appendChild(element("th", String(q + 1), "number"));
            rights.appendChild(element("td", String(right), "number"));
        });
        block.appendChild(table);
        block.appendChild(analysisOf(analysis));
        return block;
    }

    function showSummary() {
        const box = document.getElementById("summary");
        const summaries = R.pageSummaries(rows, pages);
        const all = pages.map(function (page) { return R.itemAnalysis(R.countedRows(rows, page), page); });
        analyses = all.filter(function (analysis) { return analysis.questions.length > 0; });
        box.replaceChildren.apply(box, summaries.map(function (summary, i) { return summaryOf(summary, all[i]); }));
    }

    function showThresholds() {
        MARK_FIELDS.forEach(function (id, i) { document.getElementById(id).value = String(thresholds[i]); });
        document.getElementById("marksPrinted").textContent = "Оценка: «5» от " + thresholds[0] + " %, «4» от " +
            thresholds[1] + " %, «3» от " + thresholds[2] + " %, иначе «2»";
    }

    function update() {
        const sheets = R.paperResults(document.getElementById("paperLines").value, pages);
        rows = R.classTable(R.findResults(document.getElementById("pasted").value).concat(sheets), pages);
        document.getElementById("paperNote").textContent = R.paperNote(pages);
        R.markRows(rows, thresholds);
        showTable();
        showSummary();
    }

    // A refused set leaves the fields as typed, to be put right, and the
    // marks as they were.
    function changeThresholds() {
        const checked = R.checkThresholds(MARK_FIELDS.map(function (id) { return document.getElementById(id).value; }));
        const note = document.getElementById("marksNote");
        if (checked.error) {
            note.textContent = R.thresholdsProblem(checked.error, thresholds);
            return;
        }
        thresholds = checked.thresholds;
        note.textContent = storage && R.saveThresholds(storage, thresholds) ? ""
            : "Браузер не даёт сохранить пороги: в следующий раз будут прежние.";
        showThresholds();
        update();
    }

    function say(text) {
        document.getElementById("status").textContent = text;
    }

    // The copy event hands the clipboard the text, as a spreadsheet pastes
    // it into cells; where the engine refuses, the clipboard API.
    function copyText(text, done) {
        let copied = false;
        const onCopy = function (event) {
            event.clipboardData.setData("text/plain", text);
            event.preventDefault();
            copied = true;
        };
        document.addEventListener("copy", onCopy);
        try {
            copied = document.execCommand("copy") && copied;
        } catch {
            copied = false;
        } finally {
            document.removeEventListener("copy", onCopy);
        }
        const failed = "Не удалось скопировать: выделите таблицу мышью и нажмите Ctrl+C.";
        if (copied) {
            say(done);
            return;
        }
        if (!navigator.clipboard) {
            say(failed);
            return;
        }
        navigator.clipboard.writeText(text).then(function () { say(done); }, function () { say(failed); });
    }

    function copyTable() {
        if (rows.length === 0)
            say("Копировать нечего: таблица пуста.");
        else
            copyText(R.tabSeparated(rows), "Таблица скопирована: вставьте её в электронную таблицу.");
    }

    function copyAnalysis() {
        if (analyses.length === 0)
            say("Копировать нечего: засчитанных результатов нет.");
        else
            copyText(R.analysisTabSeparated(analyses), "Анализ вопросов скопирован: вставьте его в электронную таблицу.");
    }

    function saveCsv() {
        if (rows.length === 0) {
            say("Сохранять нечего: таблица пуста.");
            return;
        }
        const url = URL.createObjectURL(new Blob([R.csv(rows)], { type: "text/csv;charset=utf-8" }));
        const link = element("a");
        link.href = url;
        link.download = "результаты.csv";
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The download has taken the data by the next turn of the event loop.
        setTimeout(function () { URL.revokeObjectURL(url); }, 0);
        say("Браузер сохраняет файл «результаты.csv» (обычно в папку «Загрузки»).");
    }

    function acceptDrops(zone) {
        zone.addEventListener("dragover", function (event) {
            event.preventDefault();
            zone.classList.add("over");
        });
        zone.addEventListener("dragleave", function () { zone.classList.remove("over"); });
        zone.addEventListener("drop", function (event) {
            event.preventDefault();
            zone.classList.remove("over");
            addPages(event.dataTransfer.files);
        });
    }

    // Some browsers throw on the mere look at localStorage from file://.
    try {
        storage = window.localStorage;
    } catch {
        storage = null;
    }
    if (storage)
        thresholds = R.loadThresholds(storage);
    showThresholds();
    document.getElementById("pageFiles").addEventListener("change", function (event) {
        addPages(event.target.files).then(function () { event.target.value = ""; });
    });
    document.getElementById("pasted").addEventListener("input", update);
    document.getElementById("paperLines").addEventListener("input", update);
    MARK_FIELDS.forEach(function (id) { document.getElementById(id).addEventListener("change", changeThresholds); });
    document.getElementById("copyTable").addEventListener("click", copyTable);
    document.getElementById("saveCsv").addEventListener("click", saveCsv);
    document.getElementById("copyAnalysis").addEventListener("click", copyAnalysis);
    acceptDrops(document.getElementById("dropZone"));
    // A file dropped beside the zone would replace this page and lose the paste.
    window.addEventListener("dragover", function (event) { event.preventDefault(); });
    window.addEventListener("drop", function (event) { event.preventDefault(); });
    update();
}());
