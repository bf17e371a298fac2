#include "generate/packagefile.h"

#include "lms/scormpackage.h"

QString packagePath(const Module1& state)
{
    return state.WorkFolder + state.PageName + QStringLiteral(".scorm.zip");
}

FileWrite WritePackage(const Module1& state, const QByteArray& page)
{
    const ZipArchive package = scormPackage(state.TestTitle, page);
    if (!package.error.isEmpty())
        return {false, package.error};
    return writeFileAtomically(packagePath(state), package.bytes);
}
