// Reads a variants document, «<name> (варианты).htm», as the program writes
// it: the template that holds the test, its line
//   <template id=test data-page-id="1c5d2a3b" data-seed="2576980377" data-key="2,3,1">
// and each question and answer on a line of its own after it. With the
// seed and the key the variants follow (variants.js), so a typed sheet can
// be put back into the page's places. A classic script, so that the results
// page works from file://; node's require() reads it too.
(function (exports) {
    "use strict";

    const TEMPLATE = /^<template id=test data-page-id="([0-9a-f]{8})" data-seed="(\d{1,10})" data-key="((?:[1-3](?:,[1-3])*)?)">\r?$/m;
    const ITEM = /^<div class=(question|answer)>(.*)<\/div>\r?$/;
    const SEEDS = 4294967296;

    function collapse(text) {
        return text.replace(/\s+/g, " ").trim();
    }

    // The template's items from the line after its start to its end, each
    // question followed by its three answers; null where they are not so.
    function itemsAfter(source, from) {
        const lines = source.slice(from).split("\n");
        const questions = [];
        for (const line of lines) {
            if (/^<\/template>\r?$/.test(line))
                break;
            const item = ITEM.exec(line);
            if (!item)
                continue;
            if (item[1] === "question")
                questions.push({ text: item[2], answers: [] });
            else if (questions.length && questions[questions.length - 1].answers.length < 3)
                questions[questions.length - 1].answers.push(item[2]);
            else
                return null;
        }
        const whole = questions.every(function (q) { return q.answers.length === 3; });
        return whole ? questions : null;
    }

    // source: the file's text; title: its <title> as the browser reads it.
    // Gives { title, count, key, pageId, seed, questions: [{ text, answers }] },
    // the texts as markup the file holds, or { error: "not-a-variants-document" }.
    function readVariantsDocument(source, title) {
        const template = TEMPLATE.exec(source);
        if (!template || Number(template[2]) >= SEEDS)
            return { error: "not-a-variants-document" };
        const key = template[3] ? template[3].split(",").map(Number) : [];
        const questions = itemsAfter(source, template.index + template[0].length);
        if (!questions || questions.length !== key.length)
            return { error: "not-a-variants-document" };
        return {
            title: collapse(title),
            count: key.length,
            key: key,
            pageId: template[1],
            seed: Number(template[2]),
            questions: questions,
        };
    }

    exports.readVariantsDocument = readVariantsDocument;
}(typeof module === "object" && module.exports ? module.exports
    : (globalThis.VopronikResults = globalThis.VopronikResults || {})));
