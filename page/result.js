// The block «Отправить результат учителю»: shown from the first confirmed
// check on, or once the answers are handed in on the page without a key; the
// student's name and class, the text for the teacher (resulttext.js)
// following what is typed, and three ways to send it. A copy happens inside
// the click, where browsers allow it; nothing says it was copied unless it
// was. Nothing typed is stored. Both kinds of page take the first part; the
// second only the page that checks itself, the third only the page without
// a key. The lines go into the page as they stand, without the comments.
/* global resultAfterCheck, resultText, resultMailLink, resultCollapsed, resultHandInText */
/* exported resultCheck, resultHandIn */
// @lines Result
// What the block sends, once there is something: { subject, text(name, className) }.
var resultMade = null;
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

function resultShow(made) {
    if (!resultMade) {
        // Decided here rather than at load, when a browser may not yet say.
        resultElement("resultShare").hidden = typeof navigator.share !== "function";
        resultElement("resultBlock").hidden = false;
    }
    resultMade = made;
    resultUpdate();
}

function resultUpdate() {
    if (!resultMade)
        return;
    var name = resultElement("resultName").value;
    var className = resultElement("resultClass").value;
    var text = resultMade.text(name, className);
    resultElement("resultText").value = text;
    resultFit();
    resultElement("resultAsk").hidden = resultCollapsed(name) !== "" && resultCollapsed(className) !== "";
    var link = resultMailLink(resultMade.subject, text);
    var mail = resultElement("resultMail");
    mail.hidden = !link || link.length >= RESULT_MAIL_LIMIT;
    if (mail.hidden)
        mail.removeAttribute("href");
    else
        mail.href = link;
    resultSay("");
}

// The box as high as its text, so that a narrow screen shows it whole
// rather than a few lines to scroll through.
function resultFit() {
    var box = resultElement("resultText");
    box.style.height = "";
    var lacking = box.scrollHeight - box.clientHeight;
    if (lacking > 0)
        box.style.height = (parseFloat(getComputedStyle(box).height) + lacking) + "px";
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
// A phone turned rewraps the text.
window.addEventListener("resize", function () {
    if (resultMade)
        resultFit();
});

// @lines ResultCheck
var resultSoFar = null;

// Called by the check after each confirmed check: the first check is the
// one the text gives, later ones only add to its count.
function resultCheck(count, key, pageId) {
    var soFar = resultAfterCheck(resultSoFar, key.slice(0, count), resultMarks(count), new Date());
    resultSoFar = soFar;
    resultShow({
        subject: "Результат теста «" + resultCollapsed(document.title) + "»",
        text: function (name, className) {
            return resultText({
                title: document.title, name: name, className: className,
                first: soFar.first, checks: soFar.checks, pageId: pageId,
            });
        },
    });
}

// @lines ResultHandIn

// Called once the answers are handed in, and fixed: their text is the only one.
function resultHandIn(count, pageId, when) {
    var answers = resultMarks(count);
    resultShow({
        subject: "Ответы на контрольную «" + resultCollapsed(document.title) + "»",
        text: function (name, className) {
            return resultHandInText({
                title: document.title, name: name, className: className,
                answers: answers, when: when, pageId: pageId,
            });
        },
    });
}
