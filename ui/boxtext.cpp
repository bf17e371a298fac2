#include "ui/boxtext.h"

#include "blank/module1.h"

#include <QPlainTextEdit>
#include <QTextDocument>

QString toCoreText(const QString& boxText)
{
    QString text;
    text.reserve(boxText.size() + boxText.size() / 16);
    for (const QChar c : boxText) {
        if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            text += CrLf;
        else
            text += c;
    }
    return text;
}

QString toBoxText(const QString& coreText)
{
    QString text = coreText;
    text.replace(CrLf, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString coreTextOf(const QPlainTextEdit& box)
{
    // toPlainText() would turn no-break spaces into spaces; blanks taken from
    // word processors hold them on purpose.
    return toCoreText(box.document()->toRawText());
}

void setCoreText(QPlainTextEdit& box, const QString& coreText)
{
    box.setPlainText(toBoxText(coreText));
}
