#include "page/answerarrangement.h"

#include <cmath>

Arrangement arrangementForDraw(int draw)
{
    if (draw <= 33)
        return {1, {2, 3, 4}};
    if (draw <= 66)
        return {2, {3, 2, 4}};
    return {3, {4, 3, 2}};
}

void beginPage(Module1& state, UniformSource& source)
{
    source.seed(secondsSinceMidnight());
    state.AnswerKey.clear();
}

RadioOffsets arrangeQuestion(Module1& state, UniformSource& source)
{
    // Rounds halves to the even neighbour, as the default rounding mode does.
    const int draw = static_cast<int>(std::nearbyint(source.next() * 100.0));
    const Arrangement arrangement = arrangementForDraw(draw);
    state.AnswerKey += QString::number(arrangement.keyDigit) + u',';
    return arrangement.offsets;
}

void endPage(Module1& state)
{
    state.AnswerKey.chop(1);
}
