#include "pictures/picturepath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

using Kind = PictureLocation::Kind;

// A browser drops leading and trailing spaces and every tab and line break.
QString withoutUrlSpaces(const QString& url)
{
    QString cleaned = url.trimmed();
    cleaned.remove(u'\t');
    cleaned.remove(u'\n');
    cleaned.remove(u'\r');
    return cleaned;
}

// The scheme a URL starts with, lower case; empty for a relative one.
QString schemeOf(const QString& url)
{
    static const QRegularExpression Scheme(u"^([A-Za-z][A-Za-z0-9+.-]*):"_s);
    return Scheme.match(url).captured(1).toLower();
}

QString withoutQueryAndFragment(const QString& url)
{
    const qsizetype end = url.indexOf(QRegularExpression(u"[?#]"_s));
    return end < 0 ? url : url.first(end);
}

bool startsFromRootOrDrive(const QString& path)
{
    return path.startsWith(u'/') || (path.size() >= 2 && path[1] == u':');
}

bool leavesByDots(const QString& path)
{
    const QString cleaned = QDir::cleanPath(path);
    return cleaned == u".."_s || cleaned.startsWith(u"../"_s);
}

// Compared as the system names them, links followed: a link inside the folder
// pointing out of it, or a path to another drive, is outside.
bool isUnder(const QString& canonicalFolder, const QString& canonicalFile)
{
    const QString relative = QDir(canonicalFolder).relativeFilePath(canonicalFile);
    return !relative.isEmpty() && relative != u"."_s && !leavesByDots(relative) &&
           QDir::isRelativePath(relative);
}

} // namespace

PictureLocation locatePicture(const QString& folder, const QString& url)
{
    QString path = withoutUrlSpaces(url);
    if (path.isEmpty())
        return {};
    path.replace(u'\\', u'/');
    const QString scheme = schemeOf(path);
    // One letter before the colon is a Windows drive, not a scheme.
    if (!scheme.isEmpty() && scheme.size() > 1 && scheme != u"file"_s)
        return {};
    if (!scheme.isEmpty())
        return {Kind::Outside, {}};
    path = QUrl::fromPercentEncoding(withoutQueryAndFragment(path).toUtf8());
    path.replace(u'\\', u'/');
    if (startsFromRootOrDrive(path) || leavesByDots(path))
        return {Kind::Outside, {}};
    if (path.contains(QChar(0)))
        return {Kind::Missing, {}};
    const QFileInfo file(folder + QDir::cleanPath(path));
    const QString canonicalFile = file.canonicalFilePath();
    if (canonicalFile.isEmpty() || !QFileInfo(canonicalFile).isFile())
        return {Kind::Missing, {}};
    if (!isUnder(QDir(folder).canonicalPath(), canonicalFile))
        return {Kind::Outside, {}};
    return {Kind::File, canonicalFile};
}
