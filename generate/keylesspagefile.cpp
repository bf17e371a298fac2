#include "generate/keylesspagefile.h"

#include "page/pagewriter.h"

QString keylessPagePath(const Module1& state)
{
    return state.WorkFolder + state.PageName + KeylessPageSuffix.toString();
}

FileWrite WriteKeylessPage(const Module1& state, const ArrangedTest& test)
{
    return writeFileAtomically(keylessPagePath(state), renderPage(test, PageKind::Keyless));
}
