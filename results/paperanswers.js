// Puts a typed sheet (paperlines.js) back onto the test: its letters, in the
// order of the questions on its variant's sheet, become the answers an
// online result gives, one a question in the page's order, each the place
// of the radio on the ordinary page (1 to 3, 0 where none), so a sheet is
// scored with the page's key like any result. What keeps a sheet from being
// scored is said in a remark. A classic script, so that the results page
// works from file://; node's require() reads it too.
(function (exports) {
    "use strict";

    function remarkOf(line, document, variants) {
        if (line.variant === null)
            return "вариант не указан: не засчитано";
        if (line.variant < 1)
            return "вариант " + line.variant + " неизвестен: не засчитано";
        if (line.variant > variants.length)
            return "вариант " + line.variant + " больше числа вариантов документа (" + variants.length +
                   "): не засчитано";
        if (line.letters.length !== document.count)
            return "букв в строке " + line.letters.length + ", а вопросов в тесте " + document.count +
                   ": не засчитано";
        return null;
    }

    // The letters of a sheet of this variant as the page's answers.
    function pageAnswers(variant, letters) {
        const answers = variant.questions.map(function () { return 0; });
        variant.questions.forEach(function (shown, n) {
            if (letters[n])
                answers[shown.question] = shown.places[letters[n] - 1];
        });
        return answers;
    }

    // line: from readPaperLine; document: from readVariantsDocument; variants:
    // its variants (variantsOf of its key and seed). Gives the line with the
    // document's title and page identifier and either the answers or, when
    // it cannot be scored, a remark.
    function paperResult(line, document, variants) {
        if (line.broken)
            return line;
        const result = {
            broken: false,
            paper: true,
            variant: line.variant,
            name: line.name,
            className: line.className,
            text: line.text,
            title: document.title,
            pageId: document.pageId,
        };
        const remark = remarkOf(line, document, variants);
        if (remark)
            result.remark = remark;
        else
            result.answers = pageAnswers(variants[line.variant - 1], line.letters);
        return result;
    }

    exports.pageAnswers = pageAnswers;
    exports.paperResult = paperResult;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {})));
