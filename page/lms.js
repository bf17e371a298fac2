// In a course of an LMS (SCORM 1.2) the first check of a gradable attempt
// goes to its gradebook; alone, the page finds no LMS and does as it always
// did. One launch grades at most once and never an attempt already graded,
// reviewed or taken without credit: there the check stays on the page and
// says why. The API is looked for in the window and up to seven parents,
// then in the opener and its parents, where LMSs put it; a window of another
// origin throws on every look, so each look and each call is guarded, and a
// call that throws counts as refused. The lines go into the page as they
// stand, without the comments.
/* exported lmsSend */
// @lines Lms
var lmsSays = {
    sent: "Результат отправлен в курс: эта проверка — итог этой попытки.",
    notSent: "Результат не удалось отправить в курс; сообщите преподавателю.",
    noLink: "Результат не удалось отправить в курс: нет связи с курсом. Закройте тест и откройте его в курсе снова.",
    graded: "Результат уже засчитан в курсе; эта проверка его не меняет.",
    review: "Это просмотр теста: результат в курс не отправляется.",
    noCredit: "Эта попытка не оценивается: результат в курс не отправляется."
}
var lms = lmsOpen(lmsFind(window) || lmsFind(window.opener))

function lmsFind(w) {
    for (var up = 0; w && up < 8; up++) {
        try { if (w.API) return w.API } catch (e) {}
        try { w = w.parent == w ? null : w.parent } catch (e) { w = null }
    }
    return null
}

// The session with the course, null alone. Its note is what the first check
// shows in place of sending: empty where the attempt is graded. An LMS takes
// a status the page never set as completed once the page goes, so a fresh
// attempt is marked incomplete at the start; an attempt with a status of
// its own keeps it.
function lmsOpen(api) {
    if (!api)
        return null
    var session = { api: api, begun: Date.now(), open: false, checked: false, note: lmsSays.noLink }
    if (lmsCall(session, "LMSInitialize") != "true")
        return session
    session.open = true
    var status = lmsGet(session, "cmi.core.lesson_status")
    var mode = lmsGet(session, "cmi.core.lesson_mode")
    session.note = lmsUngraded(status, mode, lmsGet(session, "cmi.core.credit"))
    session.fresh = status == "" || status == "not attempted"
    session.browse = mode == "browse"
    if (!session.note && session.fresh && lmsSet(session, "cmi.core.lesson_status", "incomplete"))
        lmsCall(session, "LMSCommit")
    // Leaving finishes the session; pagehide fires on phones too, where unload may not.
    window.addEventListener("pagehide", function () { lmsEnd(session) })
    return session
}

// Why an attempt takes no grade, in the student's words; empty where it does.
function lmsUngraded(status, mode, credit) {
    if (status == "completed" || status == "passed" || status == "failed")
        return lmsSays.graded
    if (mode != "" && mode != "normal")
        return lmsSays.review
    if (credit != "" && credit != "credit")
        return lmsSays.noCredit
    return ""
}

function lmsCall(session, name) {
    try { return String(session.api[name]("")) } catch (e) { return "false" }
}

function lmsGet(session, element) {
    try { return String(session.api.LMSGetValue(element)) } catch (e) { return "" }
}

function lmsSet(session, element, value) {
    try { return String(session.api.LMSSetValue(element, String(value))) == "true" } catch (e) { return false }
}

// Ends the session once; a graded attempt's time goes with it. A check after
// the end (a page brought back from the browser's history) sends nothing.
function lmsEnd(session) {
    if (!session.open)
        return
    session.open = false
    if (!session.note)
        lmsSet(session, "cmi.core.session_time", lmsTimespan(Date.now() - session.begun))
    if (!session.note || lmsLeftAsFound(session))
        lmsCall(session, "LMSFinish")
    session.note = session.note || lmsSays.noLink
}

// Whether a session that does not grade can finish and leave the attempt as
// it found it. At the finish an LMS takes a status never set as completed,
// Moodle even in browse mode (its browse rule comes after), which would cost
// the student the attempt. So a fresh attempt is marked browsed in browse
// mode, as SCORM 1.2 lets a page there, and otherwise left unfinished.
function lmsLeftAsFound(session) {
    if (!session.fresh)
        return true
    return session.browse && lmsSet(session, "cmi.core.lesson_status", "browsed")
}

// The first check only: later checks stay on the page.
function lmsSend(a, vop, k) {
    var session = lms
    if (session.checked)
        return
    session.checked = true
    var note = session.note || (lmsGrade(session, a, vop, k) ? lmsSays.sent : lmsSays.notSent)
    lmsEnd(session)
    document.all.rez.value = document.all.rez.value + note + "\n"
}

function lmsGrade(session, a, vop, k) {
    var sent = [
        lmsSet(session, "cmi.core.score.min", 0),
        lmsSet(session, "cmi.core.score.max", 100),
        lmsSet(session, "cmi.core.score.raw", vop ? Math.round(100 * a / vop) : 0),
        lmsSet(session, "cmi.core.lesson_status", "completed")
    ]
    for (var i = 0; i < vop; i++)
        lmsAnswer(session, i, k[i])
    sent.push(lmsCall(session, "LMSCommit") == "true")
    return sent.indexOf(false) < 0
}

// Each question for the teacher's report: the answers chosen and right, in
// words, since the radios' positions are drawn anew for every page.
function lmsAnswer(session, i, key) {
    var at = "cmi.interactions." + i + ".", marked = 0
    var texts = lmsAnswerTexts(i)
    for (var r = 1; r <= 3; r++)
        if (document.getElementById("R" + i + r).checked) marked = r
    lmsSet(session, at + "id", "Q" + (i + 1))
    lmsSet(session, at + "type", "fill-in")
    if (marked)
        lmsSet(session, at + "student_response", texts[marked - 1])
    lmsSet(session, at + "correct_responses.0.pattern", texts[key - 1])
    lmsSet(session, at + "result", marked == key ? "correct" : "wrong")
}

// A question's three answers as the report shows them, each one line of
// text. Answers that look different on the page never read the same: where
// markup that only styles (or the cut) would make two alike, each answer
// starts with its place on the page, "(2) ...".
function lmsAnswerTexts(i) {
    var texts = []
    for (var r = 1; r <= 3; r++)
        texts.push(lmsText(document.getElementById("R" + i + r).parentNode).replace(/\s+/g, " ").trim())
    var cut = texts.map(lmsCut)
    if (cut[0] != cut[1] && cut[0] != cut[2] && cut[1] != cut[2])
        return cut
    return texts.map(function (text, at) { return lmsCut(("(" + (at + 1) + ") " + text).trim()) })
}

// Raised and lowered text keeps what tells H2O from H²O: digits, signs and
// parentheses take their Unicode forms, anything else is marked ^(...) or _(...).
var lmsScripts = {
    SUP: { plain: "0123456789+-\u2212=()", shown: "\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079\u207a\u207b\u207b\u207c\u207d\u207e", mark: "^" },
    SUB: { plain: "0123456789+-\u2212=()", shown: "\u2080\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089\u208a\u208b\u208b\u208c\u208d\u208e", mark: "_" }
}

// The text a node shows; other markup gives only the text inside it, and a
// line break a space.
function lmsText(node) {
    if (node.nodeType == 3)
        return node.nodeValue
    var name = node.nodeType == 1 ? node.nodeName.toUpperCase() : ""
    if (name == "BR")
        return " "
    if (!name || name == "SCRIPT" || name == "STYLE")
        return ""
    var text = ""
    for (var c = 0; c < node.childNodes.length; c++)
        text += lmsText(node.childNodes[c])
    return lmsScripts[name] ? lmsScripted(text.replace(/\s+/g, " ").trim(), lmsScripts[name]) : text
}

function lmsScripted(text, script) {
    var shown = ""
    for (var c = 0; c < text.length; c++) {
        var at = script.plain.indexOf(text.charAt(c))
        if (at < 0)
            return script.mark + "(" + text + ")"
        shown += script.shown.charAt(at)
    }
    return shown
}

// Cut to the 255 characters that an LMS keeps of a response, never inside a
// character.
function lmsCut(text) {
    var cut = text.slice(0, 255)
    return cut.length < text.length && /[\uD800-\uDBFF]$/.test(cut) ? cut.slice(0, -1) : cut
}

// A time in ms as SCORM 1.2's HHHH:MM:SS.SS.
function lmsTimespan(ms) {
    var hundredths = Math.min(Math.max(Math.round(ms / 10), 0), 3599999999)
    var two = function (n) { return (n < 10 ? "0" : "") + n }
    var hours = String(Math.floor(hundredths / 360000))
    return "0000".slice(hours.length) + hours + ":" + two(Math.floor(hundredths / 6000) % 60) + ":" +
        two(Math.floor(hundredths / 100) % 60) + "." + two(hundredths % 100)
}
