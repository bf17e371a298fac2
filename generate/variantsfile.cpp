#include "generate/variantsfile.h"

#include "page/variantsdocument.h"

QString variantsPath(const Module1& state)
{
    return state.WorkFolder + state.PageName + VariantsFileSuffix;
}

FileWrite WriteVariants(const Module1& state, const ArrangedTest& test, quint32 seed)
{
    return writeFileAtomically(variantsPath(state), renderVariants(test, seed));
}
