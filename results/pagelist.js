// The test pages the teacher picked: each file read once, a page picked
// again not listed again, and every file refused said so in the list. A
// variants document is picked the same way: it holds the key and the seed,
// so it scores the typed sheets and, alone, stands for its test's page; with
// the ordinary page of the same generation it joins that page, so that
// online and paper results are one class table and one analysis.
(function (exports, variants) {
    "use strict";

    const KEYLESS_SUFFIX = " (контрольная)";

    // The ordinary page of a page without a key, by the names the program
    // writes: "<name> (контрольная).htm" beside "<name>.htm".
    function ordinaryPageName(fileName) {
        const stem = fileName.replace(/\.html?$/i, "");
        return stem.endsWith(KEYLESS_SUFFIX) ? stem.slice(0, -KEYLESS_SUFFIX.length) + ".htm" : null;
    }

    function refusal(error, fileName) {
        if (error === "keyless") {
            const ordinary = ordinaryPageName(fileName);
            return ordinary ? "это страница без ключа: выберите страницу теста " + ordinary
                : "это страница без ключа: выберите страницу теста, из которой она сделана";
        }
        return {
            "not-a-test": "не страница теста Вопроника",
            "no-page-id": "страница сделана прежней версией Вопроника и не несёт идентификатора: " +
                          "сгенерируйте тест заново и раздайте новую страницу",
            "unreadable": "файл не удалось прочитать",
        }[error];
    }

    function sameKey(a, b) {
        return a.key.length === b.key.length && a.key.every(function (place, q) { return place === b.key[q]; });
    }

    function described(fileName, what, page) {
        return { text: fileName + ": " + what + "«" + page.title + "», вопросов: " + page.count + ", страница " +
                       page.pageId, error: false };
    }

    // Two generations that show the same texts in the same places have one
    // identifier, but their keys may differ: such a pair does not join.
    function pickDocument(pages, same, document, fileName) {
        if (same && same.variants)
            return { text: fileName + ": этот документ вариантов уже выбран", error: false };
        if (same && !sameKey(same, document))
            return { text: fileName + ": ключ этого документа вариантов не совпадает с ключом страницы " +
                           same.fileName + ": выберите документ вариантов той же генерации", error: true };
        const page = same || { title: document.title, count: document.count, key: document.key,
                               pageId: document.pageId, questions: document.questions };
        page.variants = variants.variantsOf(document.key, document.seed);
        page.variantsFile = fileName;
        if (!same)
            pages.push(page);
        return described(fileName, "варианты теста ", page);
    }

    // pages: the list so far, added to; page: from readPage, a variants
    // document from readVariantsDocument (it has a seed), or { error }; its
    // questions, where given, the text of each as the browser shows it.
    // Gives the line the list shows for the file.
    function pickPage(pages, page, fileName) {
        if (page.error)
            return { text: fileName + ": " + refusal(page.error, fileName), error: true };
        const same = pages.find(function (p) { return p.pageId === page.pageId; });
        if (page.seed !== undefined)
            return pickDocument(pages, same, page, fileName);
        if (same && same.fileName !== undefined)
            return { text: fileName + ": эта страница уже выбрана", error: false };
        if (same && !sameKey(same, page))
            return { text: fileName + ": ключ этой страницы не совпадает с ключом документа вариантов " +
                           same.variantsFile + ": выберите страницу той же генерации", error: true };
        if (same) {
            same.fileName = fileName;
            return described(fileName, "", same);
        }
        page.fileName = fileName;
        pages.push(page);
        return described(fileName, "", page);
    }

    exports.ordinaryPageName = ordinaryPageName;
    exports.pickPage = pickPage;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {}),
  typeof module === "object" && module.exports ? require("./variants.js") : globalThis.VopronikVariants));
