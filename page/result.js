// The block «Отправить результат учителю», shown from the first confirmed
// check on: the student's name and class, the result text (resulttext.js)
// following what is typed, and three ways to send it. A copy happens inside
// the click, where browsers allow it; nothing says it was copied unless it
// was. Nothing typed is stored. The lines go into the page as they stand,
// without the comments.
/* global resultAfterCheck, resultText, resultMailLink, resultCollapsed */
/* exported resultCheck */
// @lines Result
var resultSoFar = null;
var resultPageId = "";
// Mail programs and browsers cut longer links, some of them silently.
var RESULT_MAIL_LIMIT = 1800;
// A clipboard that neither writes nor fails in this time counts as failed.
var RESULT_CLIPBOARD_WAIT_MS = 1500;
var RESULT_COPIED = "Скопировано";
var RESULT_COPY_BY_HAND = "Скопировать не удалось. Текст выделен: скопируйте его сами " +
    "(Ctrl+C, на телефоне долгое нажатие на текст и «Копировать»).";

function resultElement(id) {
    return document.getElementById(id);
}

// The marked radio's position in each question, 0 where none is marked.
function resultMarks(count) {
    var marks = [];
    for (var q = 0; q < count; q++) {
        var marked = 0;
        for (var r = 1; r <= 3; r++)
            if (resultElement("R" + q + r).checked)
                marked = r;
        marks.push(marked);
    }
    return marks;
}

// Called by the check after each confirmed check.
function resultCheck(count, key, pageId) {
    resultSoFar = resultAfterCheck(resultSoFar, key.slice(0, count), resultMarks(count), new Date());
    if (resultSoFar.checks === 1) {
        resultPageId = pageId;
        // Decided here rather than at load, when a browser may not yet say.
        resultElement("resultShare").hidden = typeof navigator.share !== "function";
        resultElement("resultBlock").hidden = false;
    }
    resultUpdate();
}

function resultUpdate() {
    if (!resultSoFar)
        return;
    var name = resultElement("resultName").value;
    var className = resultElement("resultClass").value;
    var text = resultText({
        title: document.title, name: name, className: className,
        first: resultSoFar.first, checks: resultSoFar.checks, pageId: resultPageId,
    });
    resultElement("resultText").value = text;
    resultElement("resultAsk").hidden = resultCollapsed(name) !== "" && resultCollapsed(className) !== "";
    var link = resultMailLink("Результат теста «" + resultCollapsed(document.title) + "»", text);
    var mail = resultElement("resultMail");
    mail.hidden = !link || link.length >= RESULT_MAIL_LIMIT;
    if (mail.hidden)
        mail.removeAttribute("href");
    else
        mail.href = link;
    resultSay("");
}

function resultSay(text) {
    resultElement("resultNote").textContent = text;
}

function resultSelect() {
    var box = resultElement("resultText");
    box.focus();
    box.select();
    box.setSelectionRange(0, box.value.length);
    return box;
}

function resultCopyByHand() {
    resultSelect();
    resultSay(RESULT_COPY_BY_HAND);
}

// then(true) once the text is on the clipboard, then(false) if it is not by
// the time limit; a write that succeeds later still says so.
function resultClipboardWrite(text, then) {
    var clipboard = navigator.clipboard;
    if (!clipboard || typeof clipboard.writeText !== "function") {
        then(false);
        return;
    }
    var late = false;
    var timer = setTimeout(function () {
        late = true;
        then(false);
    }, RESULT_CLIPBOARD_WAIT_MS);
    var writing;
    try {
        writing = Promise.resolve(clipboard.writeText(text));
    } catch (e) {
        writing = Promise.reject(e);
    }
    writing.then(function () {
        clearTimeout(timer);
        then(true);
    }, function () {
        clearTimeout(timer);
        if (!late)
            then(false);
    });
}

function resultCopy() {
    var box = resultSelect();
    var copied = false;
    try {
        copied = document.execCommand("copy") === true;
    } catch (e) {}
    if (copied) {
        resultSay(RESULT_COPIED);
        return;
    }
    resultClipboardWrite(box.value, function (written) {
        if (written)
            resultSay(RESULT_COPIED);
        else
            resultCopyByHand();
    });
}

// A share the student cancelled ends there; any other failure copies instead.
function resultShare() {
    var sharing;
    resultSay("");
    try {
        sharing = Promise.resolve(navigator.share({ text: resultElement("resultText").value }));
    } catch (e) {
        sharing = Promise.reject(e);
    }
    sharing.then(function () {}, function (error) {
        if (!error || error.name !== "AbortError")
            resultCopy();
    });
}

resultElement("resultName").addEventListener("input", resultUpdate);
resultElement("resultClass").addEventListener("input", resultUpdate);
resultElement("resultCopy").addEventListener("click", resultCopy);
resultElement("resultShare").addEventListener("click", resultShare);
