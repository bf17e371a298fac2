// In a course of an LMS (SCORM 1.2) the first check goes to its gradebook;
// alone, the page finds no LMS and does as it always did. The API is looked
// for in the window and up to seven parents, then in the opener and its
// parents, where LMSs put it; a window of another origin throws on every
// look, so each look and each call is guarded. An LMS takes a status the
// page never set as completed once the page goes, so an unchecked test is
// marked incomplete at the start; leaving finishes the session (pagehide
// fires on phones too, where unload may not). The lines go into the page
// as they stand, without the comments.
/* exported lmsSend */
// @lines Lms
var lms=lmsFind(window) || lmsFind(window.opener)
if (lms && lmsDo("LMSInitialize")=="true") lmsBegin()
else lms=null
function lmsFind(w) {
for (var up=0; w && up<8; up++) {
try { if (w.API) return w.API } catch (e) {}
try { w=w.parent==w ? null : w.parent } catch (e) { w=null }
}
return null
}
function lmsDo(name) {
try { return String(lms[name]("")) } catch (e) { return "false" }
}
function lmsGet(element) {
try { return String(lms.LMSGetValue(element)) } catch (e) { return "" }
}
function lmsSet(element, value) {
try { return String(lms.LMSSetValue(element, String(value)))=="true" }
catch (e) { return false }
}
function lmsBegin() {
var status=lmsGet("cmi.core.lesson_status")
var fresh=status=="" || status=="not attempted"
if (fresh && lmsSet("cmi.core.lesson_status", "incomplete")) lmsDo("LMSCommit")
window.addEventListener("pagehide", lmsEnd)
}
function lmsEnd() {
if (lms) lmsDo("LMSFinish")
lms=null
}
// Later checks stay on the page: a second try cannot raise the grade.
function lmsSend(a, vop, k) {
var sent=[lmsSet("cmi.core.score.min", 0), lmsSet("cmi.core.score.max", 100),
 lmsSet("cmi.core.score.raw", vop ? Math.round(100*a/vop) : 0),
 lmsSet("cmi.core.lesson_status", "completed")]
for (var i=0; i<vop; i++) lmsAnswer(i, k[i])
sent.push(lmsDo("LMSCommit")=="true")
lmsEnd()
document.all.rez.value=document.all.rez.value+(sent.indexOf(false)<0 ?
 "Результат отправлен в курс; засчитывается эта проверка." :
 "Результат не удалось отправить в курс; сообщите преподавателю.")+"\n"
}
function lmsAnswer(i, key) {
var at="cmi.interactions."+i+".", marked=0
for (var r=1; r<=3; r++) if (document.getElementById("R"+i+r).checked) marked=r
lmsSet(at+"id", "Q"+(i+1))
lmsSet(at+"type", "choice")
if (marked) lmsSet(at+"student_response", marked)
lmsSet(at+"correct_responses.0.pattern", key)
lmsSet(at+"result", marked==key ? "correct" : "wrong")
}
