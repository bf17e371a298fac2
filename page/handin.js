// The page without a key, for a graded test: it holds nothing of which
// answer is right, so all it does is take the answers. Each load shows the
// questions, and each question's answers, in an order of its own (the list
// numbers them as they stand), while every radio keeps its id, and so its
// place in the page that checks itself, by which the answers are sent.
// Asked to, it fixes the answers, says when they were handed in and gives
// the text to send the teacher (result.js). The lines go into the page as
// they stand, without the comments; the writer puts before them the lines
// that hold the question count vop and the page's identifier pageId.
/* global vop, pageId, resultHandIn, resultHandedInNote */
// @lines HandIn
var HAND_IN_QUESTION = "Сдать ответы? Изменить их после этого будет нельзя.";

// The numbers 0 to count - 1 in a random order, every order as likely;
// random() gives a number from 0 up to 1, as Math.random does.
function handInOrder(count, random) {
    var order = [];
    for (var n = 0; n < count; n++)
        order.push(n);
    for (var last = count - 1; last > 0; last--) {
        var pick = Math.floor(random() * (last + 1));
        var moved = order[last];
        order[last] = order[pick];
        order[pick] = moved;
    }
    return order;
}

function handInRadio(q, r) {
    return document.getElementById("R" + q + r);
}

function handInRadios() {
    var radios = [];
    for (var q = 0; q < vop; q++)
        for (var r = 1; r <= 3; r++)
            radios.push(handInRadio(q, r));
    return radios;
}

// Puts the elements in the order given, at the end of their parent, when
// they have one parent; otherwise a teacher's markup has moved them apart,
// and they stay where they are.
function handInReorder(elements, order) {
    var parent = elements.length ? elements[0].parentNode : null;
    for (var n = 0; n < elements.length; n++)
        if (!parent || elements[n].parentNode !== parent)
            return;
    order.forEach(function (at) {
        parent.appendChild(elements[at]);
    });
}

// Each radio stands in its label, the label in its answer's row, the rows
// in the question's group, and the group in the question's item of the list.
function handInShuffle(random) {
    var items = [];
    for (var q = 0; q < vop; q++) {
        var rows = [1, 2, 3].map(function (r) {
            return handInRadio(q, r).parentNode.parentNode;
        });
        handInReorder(rows, handInOrder(rows.length, random));
        items.push(rows[0].parentNode.closest("li"));
    }
    if (items.indexOf(null) < 0)
        handInReorder(items, handInOrder(items.length, random));
}

// A browser that fills in a form again on a reload would bring back the
// marks and the lock: a reload starts empty.
function handInStart() {
    handInRadios().forEach(function (radio) {
        radio.checked = false;
        radio.disabled = false;
    });
    document.getElementById("handIn").disabled = false;
    document.all.rez.value = "";
}

function handIn() {
    if (!confirm(HAND_IN_QUESTION))
        return;
    var when = new Date();
    handInRadios().forEach(function (radio) {
        radio.disabled = true;
    });
    document.getElementById("handIn").disabled = true;
    var note = resultHandedInNote(when);
    document.all.rez.value = note;
    // Printed, the sheet shows it under the answers (style.css).
    document.body.setAttribute("data-log", note);
    resultHandIn(vop, pageId, when);
}

handInStart();
handInShuffle(Math.random);
document.getElementById("handIn").addEventListener("click", handIn);
