#include "page/contentpolicy.h"

#include "page/pageencoding.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace {

// The text between the start tag and the end tag, with CR LF and a lone CR
// as LF: the HTML parser turns them so before the script sees its text, and
// the browser hashes that.
QString scriptText(QStringView scriptElement)
{
    const qsizetype from = scriptElement.indexOf(u'>') + 1;
    const qsizetype to = scriptElement.lastIndexOf(u"</"_s);
    QString text = scriptElement.sliced(from, qMax<qsizetype>(to - from, 0)).toString();
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

QString scriptHashSource(QStringView scriptElement)
{
    // The bytes as the page file holds them: references stand for themselves
    // inside a script, and the rest is ASCII, the same in UTF-8.
    const QByteArray hash =
        QCryptographicHash::hash(encodePage(scriptText(scriptElement)), QCryptographicHash::Sha256);
    return u"'sha256-"_s + QString::fromLatin1(hash.toBase64()) + u'\'';
}

QString contentPolicyLine(QStringView scriptElement)
{
    return u"<meta http-equiv=\"Content-Security-Policy\" content=\"script-src "_s +
           scriptHashSource(scriptElement) + u"; object-src 'none'; base-uri 'none'\">"_s;
}
