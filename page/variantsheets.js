// The variants document's own script, after the computation of the variants
// (results/variants.js) in the same script element. Once the document is
// parsed it reads the test from its template (the items as markup, the key,
// the page identifier and the seed), lays out a sheet per variant and the
// key, and wires the panel: how many variants, print, and whether the key is
// shown on screen and printed. The items are cloned as they stand, never
// parsed from text. Lines go into the document as they stand.
// @lines VariantsSheets
(function () {
    "use strict";

    const V = window.VopronikVariants;
    const NAME_LINES = "Фамилия, имя ________________________________________\n" +
        "Класс ______________\nДата ______________";

    function element(tag, className, text) {
        const node = document.createElement(tag);
        if (className)
            node.className = className;
        if (text !== undefined)
            node.textContent = text;
        return node;
    }

    function readTest(template) {
        const data = template.dataset;
        const key = data.key ? data.key.split(",").map(Number) : [];
        return {
            title: template.content.querySelector(".title"),
            items: Array.from(template.content.querySelectorAll("ol > li"), function (li) {
                return { question: li.querySelector(".question"), answers: li.querySelectorAll(".answer") };
            }),
            pageId: data.pageId,
            variants: V.variantsOf(key, Number(data.seed)),
        };
    }

    function head(test, variant) {
        const code = V.variantCode(variant.number, test.pageId);
        const line = element("p", "variant-head");
        line.append(element("span", "", "Вариант " + variant.number), element("span", "code", code));
        return [test.title.cloneNode(true), line, element("p", "name-lines", NAME_LINES)];
    }

    function questionList(test, variant) {
        const list = element("ol", "questions");
        for (const shown of variant.questions) {
            const item = test.items[shown.question];
            const answers = element("ol", "answers");
            shown.places.forEach(function (place, letter) {
                const answer = element("li");
                answer.append(element("span", "letter", V.LETTERS[letter] + ")"));
                answer.append.apply(answer, Array.from(item.answers[place - 1].cloneNode(true).childNodes));
                answers.append(answer);
            });
            const li = element("li");
            li.append(item.question.cloneNode(true), answers);
            list.append(li);
        }
        return list;
    }

    // A row a question, a circle a letter, framed by four solid marks and the
    // variant's code, so that a photo of it can be read as answer sheets are.
    function grid(test, variant) {
        const block = element("div", "grid-block");
        block.append(element("p", "", "Бланк ответов: закрасьте кружок с буквой ответа на каждый вопрос."));
        const frame = element("div", "grid");
        for (const corner of ["top left", "top right", "bottom left", "bottom right"])
            frame.append(element("i", "mark " + corner));
        frame.append(element("p", "grid-code", V.variantCode(variant.number, test.pageId)));
        const rows = element("tbody");
        variant.questions.forEach(function (_, n) {
            const row = element("tr");
            row.append(element("th", "", String(n + 1)));
            for (const letter of V.LETTERS) {
                const cell = element("td");
                cell.append(element("span", "circle", letter));
                row.append(cell);
            }
            rows.append(row);
        });
        const table = element("table");
        table.append(rows);
        frame.append(table);
        block.append(frame);
        return block;
    }

    function variantSheet(test, variant) {
        const sheet = element("section", "sheet variant");
        sheet.setAttribute("aria-label", "Вариант " + variant.number);
        sheet.append.apply(sheet, head(test, variant));
        sheet.append(questionList(test, variant), grid(test, variant));
        return sheet;
    }

    function keySheet(test, variants) {
        const sheet = element("section", "sheet key");
        sheet.id = "key";
        sheet.append(test.title.cloneNode(true), element("h2", "", "Ключ"));
        const numbers = element("tr");
        numbers.append(element("th", "", "Вопрос"));
        test.items.forEach(function (_, n) { numbers.append(element("th", "", String(n + 1))); });
        const columns = element("thead");
        columns.append(numbers);
        const body = element("tbody");
        for (const variant of variants) {
            const row = element("tr");
            row.append(element("th", "", "Вариант " + variant.number));
            for (const letter of V.keyLetters(variant))
                row.append(element("td", "", letter));
            body.append(row);
        }
        const table = element("table");
        table.append(columns, body);
        const codes = variants.map(function (variant) { return V.variantCode(variant.number, test.pageId); });
        sheet.append(table, element("p", "codes", "Коды вариантов: " + codes.join(", ")));
        return sheet;
    }

    function draw(test, count) {
        const shown = test.variants.slice(0, count);
        const sheets = shown.map(function (variant) { return variantSheet(test, variant); });
        sheets.push(keySheet(test, shown));
        const main = document.getElementById("sheets");
        main.replaceChildren.apply(main, sheets);
    }

    function wholeCount(text) {
        const count = Number(text);
        return Number.isInteger(count) && count >= 1 && count <= V.MAX_VARIANTS ? count : null;
    }

    function start() {
        const test = readTest(document.getElementById("test"));
        const field = document.getElementById("variantCount");
        const printKey = document.getElementById("printKey");
        const showKey = document.getElementById("showKey");
        let drawn = 0;
        field.max = String(V.MAX_VARIANTS);
        // A count being typed is drawn once it is one; leaving the field
        // puts back the count drawn.
        field.addEventListener("input", function () {
            const count = wholeCount(field.value);
            if (count && count !== drawn) {
                draw(test, count);
                drawn = count;
            }
        });
        field.addEventListener("change", function () { field.value = String(drawn); });
        document.getElementById("printVariants").addEventListener("click", function () { window.print(); });
        // The body's classes follow the fields, also as a reload left them.
        const followKeyBox = function () { document.body.classList.toggle("key-printed", printKey.checked); };
        printKey.addEventListener("change", followKeyBox);
        followKeyBox();
        showKey.addEventListener("click", function () {
            const shown = document.body.classList.toggle("key-shown");
            showKey.textContent = shown ? "Скрыть ключ" : "Показать ключ";
            showKey.setAttribute("aria-expanded", String(shown));
        });
        drawn = wholeCount(field.value) || wholeCount(field.defaultValue);
        field.value = String(drawn);
        draw(test, drawn);
    }

    document.addEventListener("DOMContentLoaded", start);
}());
