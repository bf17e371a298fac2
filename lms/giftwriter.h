#pragma once

// The test's questions in Moodle's GIFT import format, for a question bank
// whose quiz keeps the key on the server. One block per question, blocks
// apart by an empty line:
//
//   ::<title> <n>:: [html]<question> {
//   =<right answer>
//   ~<wrong answer>
//   ~<wrong answer>
//   }
//
// The answers keep the blank's order (Moodle shuffles them per student), and
// "[html]" keeps the blank's markup, as it is on the page, with the pictures
// the page carries as the same data: URIs (Moodle shows them as they are). An answer
// that starts with "%" or "[" has that character as its character reference,
// which the page shows alike: Moodle would read a weight or a format there.

#include "blank/module1.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// The item texts of a test, slot by slot as in Module1::Items.
using GiftItems = decltype(Module1::Items);

// The text with a backslash before each character GIFT reads as syntax:
// ~ = # { } : and the backslash itself.
QString giftEscaped(QStringView text);

// The questions of the test, as many as the state's question count, from the
// item texts given (the state's, or those with the pictures taken in), each
// line followed by CR LF; empty for a test of no questions.
QString giftText(const Module1& state, const GiftItems& items);

// The file's bytes: UTF-8, without a byte-order mark.
QByteArray renderGift(const Module1& state, const GiftItems& items);
