// The lines typed into «Бумажные ответы» as results for the class table:
// each read (paperlines.js) and put back into the page's places by the
// variants document picked (paperanswers.js), so that scoring, marks and the
// analysis take a sheet as they take a message. A line names no test, so it
// belongs to the one variants document picked; with none or several it is
// shown and not scored. A classic script, so that the results page works
// from file://; node's require() reads it too.
(function (exports, lines, answers) {
    "use strict";

    const NO_DOCUMENT = "документ вариантов не выбран: не засчитано";
    const SEVERAL = "выбрано несколько документов вариантов, а строка не говорит, к какому она: не засчитано";

    function documentsOf(pages) {
        return pages.filter(function (page) { return Boolean(page.variants); });
    }

    // typed: the field's text; pages: the picked pages (pagelist.js), of
    // which those with variants are documents. Gives a result of kind
    // "paper" a line: as paperResult gives it, or with the remark why it
    // cannot be scored.
    function paperResults(typed, pages) {
        const documents = documentsOf(pages);
        return lines.readPaperLines(typed).map(function (line) {
            let result;
            if (line.broken || documents.length === 1)
                result = answers.paperResult(line, documents[0], documents[0] && documents[0].variants);
            else
                result = { broken: false, paper: true, variant: line.variant, name: line.name,
                           className: line.className, text: line.text, title: "", pageId: "",
                           remark: documents.length === 0 ? NO_DOCUMENT : SEVERAL };
            result.kind = "paper";
            return result;
        });
    }

    // What the section says under the field: which document scores the
    // lines, or what to pick.
    function paperNote(pages) {
        const documents = documentsOf(pages);
        if (documents.length === 0)
            return "Строки засчитываются по документу вариантов «название (варианты).htm»: выберите его в " +
                   "пункте 1, как страницу теста.";
        if (documents.length > 1)
            return "Выбрано несколько документов вариантов: строки не засчитываются, потому что не говорят, к " +
                   "какому из них относятся. Для бумажных ответов выберите один документ вариантов.";
        return "Строки засчитываются по вариантам теста «" + documents[0].title + "» (страница " +
               documents[0].pageId + ", файл " + documents[0].variantsFile + ").";
    }

    exports.paperResults = paperResults;
    exports.paperNote = paperNote;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {}),
  typeof module === "object" && module.exports ? require("./paperlines.js") : globalThis.VopronikResults,
  typeof module === "object" && module.exports ? require("./paperanswers.js") : globalThis.VopronikResults));
