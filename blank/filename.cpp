#include "blank/filename.h"

#include "blank/namelimit.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace {

constexpr QStringView ForbiddenCharacters = u"\\/:*?\"<>|";
const QChar Replacement = u'-';
constexpr QStringView TemporaryEnding = u".XXXXXX";

bool isForbidden(QChar c)
{
    return ForbiddenCharacters.contains(c) || c.category() == QChar::Other_Control;
}

// Windows drops dots and spaces at the end of a name, so the file would get another name.
bool isDroppedAtEnd(QChar c)
{
    return c == u'.' || c == u' ';
}

// Windows takes the part before the first dot, its trailing spaces ignored,
// as the device's name: "nul.txt" and "COM1 .htm" are devices too.
QStringView deviceNamePart(QStringView name)
{
    const qsizetype dot = name.indexOf(u'.');
    QStringView base = dot < 0 ? name : name.first(dot);
    while (base.endsWith(u' '))
        base.chop(1);
    return base;
}

bool isReservedDeviceName(QStringView name)
{
    constexpr std::array<QStringView, 4> Devices{u"CON", u"PRN", u"AUX", u"NUL"};
    constexpr std::array<QStringView, 2> Ports{u"COM", u"LPT"};
    const QStringView base = deviceNamePart(name);
    const auto isNamed = [](QStringView part) {
        return
            [part](QStringView device) { return part.compare(device, Qt::CaseInsensitive) == 0; };
    };
    if (base.size() == 3)
        return std::any_of(Devices.begin(), Devices.end(), isNamed(base));
    const bool numbered = base.size() == 4 && base[3] >= u'1' && base[3] <= u'9';
    return numbered && std::any_of(Ports.begin(), Ports.end(), isNamed(base.first(3)));
}

} // namespace

bool isUsableFileName(const QString& name)
{
    if (name.isEmpty() || isDroppedAtEnd(name.back()) || isReservedDeviceName(name))
        return false;
    return std::none_of(name.begin(), name.end(), isForbidden);
}

QString proposedFileName(const QString& name)
{
    QString usable = name;
    std::replace_if(usable.begin(), usable.end(), isForbidden, Replacement);
    for (qsizetype i = usable.size() - 1; i >= 0 && isDroppedAtEnd(usable[i]); --i)
        usable[i] = Replacement;
    if (isReservedDeviceName(usable)) {
        const qsizetype dot = usable.indexOf(u'.');
        usable.insert(dot < 0 ? usable.size() : dot, Replacement);
    }
    return usable;
}

bool fitsNameLimit(QStringView name, QStringView ending)
{
    return fileNameUnits(name) + fileNameUnits(ending) + fileNameUnits(TemporaryEnding) <=
           FileNameLimit;
}

QString cutToNameLimit(const QString& name, QStringView ending)
{
    qsizetype room = FileNameLimit - fileNameUnits(ending) - fileNameUnits(TemporaryEnding);
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, name);
    qsizetype end = 0;
    for (qsizetype next = letters.toNextBoundary(); next > 0; next = letters.toNextBoundary()) {
        room -= fileNameUnits(QStringView(name).sliced(end, next - end));
        if (room < 0)
            break;
        end = next;
    }
    return name.first(end);
}
