#pragma once

// A test as one generation draws it: the questions with their answers in the
// places the page shows them, the answer key, and the identifier those give.
// Every file of one generation is written from the same arrangement, so each
// shows the answers where the page shows them.

#include "blank/module1.h"
#include "page/pageidentity.h"
#include "page/uniformsource.h"

#include <QList>
#include <QString>

// The item texts a test shows, slot by slot as in Module1::Items.
using ItemTexts = decltype(Module1::Items);

struct ArrangedTest {
    QString title;
    QList<ShownQuestion> questions;
    QList<int> rightPlaces; // per question, the right answer's radio, 1 to 3
    QString pageId;
};

// Draws the answer orders of the state's questions, with the texts of the
// items given, and sets the state's answer key on the way.
ArrangedTest arrangeTest(Module1& state, UniformSource& source, const ItemTexts& items);
