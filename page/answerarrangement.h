#pragma once

// Chooses, per question, one of three orders of its answers so that the right
// answer does not always come first, and records in the answer key at which
// radio position it landed.

#include "blank/module1.h"
#include "page/uniformsource.h"

#include <array>

// Slot offsets within a question's block: 2 is the right answer, 3 and 4 the wrong ones.
using RadioOffsets = std::array<int, 3>;

// One of the three answer orders: the key digit it gives and where its radios take their answers.
struct Arrangement {
    int keyDigit;
    RadioOffsets offsets;
};

// The arrangement for a draw r from 0 to 100.
Arrangement arrangementForDraw(int draw);

// Seeds the source from the time of day and empties the key.
void beginPage(Module1& state, UniformSource& source);
// Draws the order of the next question and appends its key digit and ",".
RadioOffsets arrangeQuestion(Module1& state, UniformSource& source);
// Drops the key's trailing comma.
void endPage(Module1& state);
