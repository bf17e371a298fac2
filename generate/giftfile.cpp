#include "generate/giftfile.h"

#include "lms/giftwriter.h"

QString giftPath(const Module1& state)
{
    return state.WorkFolder + state.PageName + GiftFileSuffix;
}

FileWrite WriteGift(const Module1& state, const ItemTexts& items)
{
    return writeFileAtomically(giftPath(state), renderGift(state, items));
}
