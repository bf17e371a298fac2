// The results page: picked test pages and the pasted text in, the class
// table out. Parsing and scoring live in resultparser.js and scoring.js;
// this file only reads files, draws and exports. Every text that came from a
// file or a paste goes in as textContent, never as markup.
(function () {
    "use strict";

    const R = globalThis.VopronikResults;
    const pages = [];
    const pageNotes = [];
    let rows = [];

    function element(tag, text, className) {
        const node = document.createElement(tag);
        if (text !== undefined)
            node.textContent = text;
        if (className)
            node.className = className;
        return node;
    }

    function readAsText(file) {
        return new Promise(function (resolve, reject) {
            const reader = new FileReader();
            reader.onload = function () { resolve(reader.result); };
            reader.onerror = function () { reject(reader.error); };
            // Pages are windows-1251; their script lines are ASCII either way.
            reader.readAsText(file, "windows-1251");
        });
    }

    function titleOf(source) {
        return new DOMParser().parseFromString(source, "text/html").title;
    }

    const PAGE_ERRORS = {
        "not-a-test": "не страница теста Вопроника",
        "no-page-id": "страница сделана прежней версией Вопроника и не несёт идентификатора: " +
                      "сгенерируйте тест заново и раздайте новую страницу",
        "unreadable": "файл не удалось прочитать",
    };

    async function addPage(file) {
        let page;
        try {
            const source = await readAsText(file);
            page = R.readPage(source, titleOf(source));
        } catch {
            page = { error: "unreadable" };
        }
        if (page.error)
            pageNotes.push({ text: file.name + ": " + PAGE_ERRORS[page.error], error: true });
        else if (pages.some(function (p) { return p.pageId === page.pageId; }))
            pageNotes.push({ text: file.name + ": эта страница уже выбрана", error: false });
        else {
            page.fileName = file.name;
            pages.push(page);
            pageNotes.push({ text: file.name + ": «" + page.title + "», вопросов: " + page.count +
                                   ", страница " + page.pageId, error: false });
        }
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

    const COLUMN_CLASSES = ["name", "short", "short", "number", "short", "number", "remark"];

    function showTable() {
        const body = document.querySelector("#results tbody");
        body.replaceChildren.apply(body, rows.map(function (row) {
            const tr = element("tr", undefined, row.scored ? (row.remarks.length ? "remark" : "") : "not-scored");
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

    function summaryOf(summary) {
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
        return block;
    }

    function showSummary() {
        const box = document.getElementById("summary");
        box.replaceChildren.apply(box, R.pageSummaries(rows, pages).map(summaryOf));
    }

    function update() {
        rows = R.classTable(R.findResults(document.getElementById("pasted").value), pages);
        showTable();
        showSummary();
    }

    function say(text) {
        document.getElementById("status").textContent = text;
    }

    // The copy event hands the clipboard the table's text, as a spreadsheet
    // pastes it into cells; where the engine refuses, the clipboard API.
    function copyTable() {
        const text = R.tabSeparated(rows);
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
        if (copied) {
            say("Таблица скопирована: вставьте её в электронную таблицу.");
            return;
        }
        if (!navigator.clipboard) {
            say("Не удалось скопировать: выделите таблицу мышью и нажмите Ctrl+C.");
            return;
        }
        navigator.clipboard.writeText(text).then(function () {
            say("Таблица скопирована: вставьте её в электронную таблицу.");
        }, function () {
            say("Не удалось скопировать: выделите таблицу мышью и нажмите Ctrl+C.");
        });
    }

    function saveCsv() {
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

    document.getElementById("pageFiles").addEventListener("change", function (event) {
        addPages(event.target.files).then(function () { event.target.value = ""; });
    });
    document.getElementById("pasted").addEventListener("input", update);
    document.getElementById("copyTable").addEventListener("click", copyTable);
    document.getElementById("saveCsv").addEventListener("click", saveCsv);
    acceptDrops(document.getElementById("dropZone"));
    // A file dropped beside the zone would replace this page and lose the paste.
    window.addEventListener("dragover", function (event) { event.preventDefault(); });
    window.addEventListener("drop", function (event) { event.preventDefault(); });
    update();
}());
