/*
 * Aborts with a printed reason when a fuzz check fails, cuts one input into texts, and splits text
 * into lines in a second way that a target can compare with the loader. The scratch folder is made
 * on first use and shared by all later calls.
 */
#include "fuzzcheck.h"

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

void invariantBroken(const char* condition, const char* file, int line, const QString& detail)
{
    std::fprintf(stderr, "\n%s:%d: invariant broken: %s\n%s\n", file, line, condition,
                 qPrintable(detail));
    std::abort();
}

QList<QByteArrayView> fieldsOf(QByteArrayView input)
{
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (input[i] == FieldSeparator) {
            // The fields are views into input, whose bytes must outlive them.
            fields.append(input.sliced(start, i - start));
            start = i + 1;
        }
    }
    // Runs for empty input too, so n separators give n + 1 fields: "a\x1E" gives "a" and "".
    fields.append(input.sliced(start));
    return fields;
}

QStringList linesOf(const QString& text, qsizetype limit)
{
    // CR LF stands first, or the pair would count as two ends.
    static const QRegularExpression lineEnd(u"\r\n|\r|\n"_s);
    QStringList lines;
    qsizetype from = 0;
    QRegularExpressionMatchIterator ends = lineEnd.globalMatch(text);
    while (lines.size() < limit && ends.hasNext()) {
        const QRegularExpressionMatch end = ends.next();
        lines.append(text.sliced(from, end.capturedStart() - from));
        from = end.capturedEnd();
    }
    if (lines.size() < limit && from < text.size())
        lines.append(text.sliced(from));
    return lines;
}

QTemporaryDir& scratchFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        invariantBroken("scratch folder", __FILE__, __LINE__, folder.errorString());
    return folder;
}

QString visible(const QString& text)
{
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            shown += u"\\x"_s + QString::number(c.unicode(), 16).rightJustified(2, u'0');
        else
            shown += c;
    }
    // Cut after escaping, so the limit counts the longer escaped form.
    return shown.size() > 400 ? shown.first(400) + u"..."_s : shown;
}
