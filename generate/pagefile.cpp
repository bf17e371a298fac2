#include "generate/pagefile.h"

#include "page/pagewriter.h"

QString pagePath(const Module1& state)
{
    return state.WorkFolder + state.PageName + QStringLiteral(".htm");
}

FileWrite WritePage(Module1& state, UniformSource& source)
{
    return writeFileAtomically(pagePath(state), renderPage(state, source));
}
