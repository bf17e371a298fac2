#include "generate/giftfile.h"

#include "lms/giftwriter.h"

QString giftPath(const Module1& state)
{
    return state.WorkFolder + state.PageName + GiftFileSuffix;
}

FileWrite WriteGift(const Module1& state)
{
    return writeFileAtomically(giftPath(state), renderGift(state));
}
