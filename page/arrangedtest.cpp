#include "page/arrangedtest.h"

#include "page/answerarrangement.h"

#include <algorithm>

namespace {

ShownQuestion shownQuestion(const ItemTexts& items, int q, const RadioOffsets& offsets)
{
    const int block = 4 * q;
    return {items[block + 1],
            {items[block + offsets[0]], items[block + offsets[1]], items[block + offsets[2]]}};
}

// Offset 2 is the right answer's slot.
int rightPlace(const RadioOffsets& offsets)
{
    return static_cast<int>(std::find(offsets.begin(), offsets.end(), 2) - offsets.begin()) + 1;
}

} // namespace

ArrangedTest arrangeTest(Module1& state, UniformSource& source, const ItemTexts& items)
{
    beginPage(state, source);
    ArrangedTest test{state.TestTitle, {}, {}, {}};
    // The item table holds no question beyond the tenth.
    Q_ASSERT(state.QuestionCount <= Module1::MaxQuestions);
    const int questionCount = qMin<int>(state.QuestionCount, Module1::MaxQuestions);
    for (int q = 0; q < questionCount; ++q) {
        const RadioOffsets offsets = arrangeQuestion(state, source);
        test.questions.append(shownQuestion(items, q, offsets));
        test.rightPlaces.append(rightPlace(offsets));
    }
    endPage(state);
    test.pageId = pageIdentity(test.title, test.questions);
    return test;
}
