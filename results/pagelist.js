// The test pages the teacher picked: each file read once, a page picked
// again not listed again, and every file refused said so in the list.
(function (exports) {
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

    // pages: the list so far, added to; page: from readPage (or { error }).
    // Gives the line the list shows for the file.
    function pickPage(pages, page, fileName) {
        if (page.error)
            return { text: fileName + ": " + refusal(page.error, fileName), error: true };
        if (pages.some(function (p) { return p.pageId === page.pageId; }))
            return { text: fileName + ": эта страница уже выбрана", error: false };
        page.fileName = fileName;
        pages.push(page);
        return { text: fileName + ": «" + page.title + "», вопросов: " + page.count + ", страница " + page.pageId,
                 error: false };
    }

    exports.ordinaryPageName = ordinaryPageName;
    exports.pickPage = pickPage;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {})));
