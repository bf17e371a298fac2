#include "support/fixtures.h"

#include "blank/codepage.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

QStringList blankLines(int blocks)
{
    QStringList lines;
    for (int n = 1; n <= blocks; ++n) {
        const QString number = QString::number(n);
        lines << u"Вопрос "_s + number << u"Правильный ответ "_s + number
              << u"Неверный ответ "_s + number + u"-1"_s << u"Неверный ответ "_s + number + u"-2"_s;
    }
    return lines;
}

Module1 stateWithBlank(const QStringList& lines, int questions, const QString& folder)
{
    Module1 state;
    startUp(state, folder.isEmpty() ? u"/nonexistent"_s : folder);
    for (int i = 0; i < lines.size(); ++i)
        state.Items[i + 1] = lines[i];
    state.LineCount = static_cast<qint16>(lines.size());
    state.QuestionCount = static_cast<qint16>(questions);
    state.TestTitle = u"Физика"_s;
    state.PageName = u"Физика"_s;
    return state;
}

QString crlfText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + u"\r\n"_s;
    return text;
}

QByteArray utf16WithMark(const QString& text, QSysInfo::Endian byteOrder)
{
    QByteArray bytes;
    const auto append = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        const bool bigEndian = byteOrder == QSysInfo::BigEndian;
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    };
    append(u'\uFEFF');
    for (const QChar unit : text)
        append(unit.unicode());
    return bytes;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString pageAsShown(const QByteArray& bytes)
{
    const QString text = decodeWindows1251(bytes);
    static const QRegularExpression reference(QStringLiteral("&#([0-9]+);"));
    QString shown;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& m : reference.globalMatch(text)) {
        shown += text.sliced(from, m.capturedStart() - from);
        const char32_t codePoint = m.captured(1).toUInt();
        shown += QString::fromUcs4(&codePoint, 1);
        from = m.capturedEnd();
    }
    return shown + text.sliced(from);
}

QString testData(const QString& name)
{
    return QStringLiteral(VOPRONIK_TEST_DATA "/") + name;
}
