// The check of the answers: asked to, it marks each answer right or wrong
// against the key, says and logs how many are right, and sends the first
// check to the LMS where there is one (lms.js); alone, it gives the result
// to send the teacher (result.js). The handler is attached by
// id and the time is taken from toTimeString(), so the check runs in every
// current browser. The lines go into the page as they stand, without the
// comments; the writer puts the handler's first lines at the second marker:
// they declare the counters a, i, n and osh and hold the question count
// vop and the answer key k.
/* global a:writable, i:writable, n:writable, osh:writable, vop, k, xdate:writable, xs:writable */
/* global lms, lmsSend, pageId, resultCheck */
// @lines CheckStart
document.getElementById("anyCheck").onclick=function() {
// @lines Check
var q=confirm("Проверить выполненный тест?")
if (q) {
for (i = 0; i < vop; i++) 
{
n=a
a+=document.all("R"+i+k[i]).checked
if (n<a) document.all("rem"+i).value=" Правильно "
else
document.all("rem"+i).value=" Ответ неверен "
}
osh-=a 
 alert("Правильных ответов: " + a  + ".")
xdate=new Date()
xs=new String(xdate)
xs=xdate.toTimeString().slice(0,8)
document.all.rez.value=document.all.rez.value+"Правильных: "+a+" ошибок: "+osh+", время: "+xs+".\n"
if (lms) lmsSend(a, vop, k)
document.body.setAttribute("data-log",document.all.rez.value)
if (!lms) resultCheck(vop, k, pageId)
}
}
