#include "blank/filename.h"

#include <algorithm>

namespace {

constexpr QStringView ForbiddenCharacters = u"\\/:*?\"<>|";

bool isForbidden(QChar c)
{
    return ForbiddenCharacters.contains(c) || c.category() == QChar::Other_Control;
}

} // namespace

bool isUsableFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    return std::none_of(name.begin(), name.end(), isForbidden);
}

QString withUsableCharacters(const QString& name)
{
    QString usable = name;
    std::replace_if(usable.begin(), usable.end(), isForbidden, QChar(u'-'));
    return usable;
}
