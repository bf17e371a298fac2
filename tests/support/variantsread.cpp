#include "support/variantsread.h"

#include "support/fixtures.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QStringList linesOf(const QByteArray& bytes)
{
    return pageAsShown(bytes).split(u"\r\n"_s);
}

QList<int> digitsOf(const QString& text)
{
    QList<int> digits;
    for (const QString& digit : text.split(u',', Qt::SkipEmptyParts))
        digits.append(digit.toInt());
    return digits;
}

std::optional<QString> capturedFrom(const QRegularExpression& pattern, const QString& line)
{
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// An answer line fills the next of its question's three; a fourth, or one
// before any question, is dropped, and the comparison shows it.
void appendAnswer(QList<ShownQuestion>& questions, const QString& text)
{
    if (questions.isEmpty())
        return;
    std::array<QString, 3>& answers = questions.last().answers;
    auto* const free = std::find_if(answers.begin(), answers.end(),
                                    [](const QString& answer) { return answer.isNull(); });
    if (free != answers.end())
        *free = text;
}

} // namespace

VariantsTemplate variantsTemplate(const QByteArray& document)
{
    static const QRegularExpression start(
        uR"re(^<template id=test data-page-id="([^"]*)" data-seed="([^"]*)" data-key="([^"]*)">$)re"_s);
    static const QRegularExpression title(u"^<h1 class=title>(.*)</h1>$"_s);
    static const QRegularExpression question(u"^<div class=question>(.*)</div>$"_s);
    static const QRegularExpression answer(u"^<div class=answer>(.*)</div>$"_s);
    VariantsTemplate read;
    const QStringList lines = linesOf(document);
    qsizetype at = 0;
    for (; at < lines.size() && !read.found; ++at) {
        const QRegularExpressionMatch match = start.match(lines[at]);
        if (match.hasMatch()) {
            read = {true, match.captured(1), match.captured(2), digitsOf(match.captured(3)), {},
                    {}};
        }
    }
    for (; at < lines.size() && lines[at] != u"</template>"_s; ++at) {
        if (const std::optional<QString> text = capturedFrom(title, lines[at]))
            read.title = *text;
        else if (const std::optional<QString> text = capturedFrom(question, lines[at]))
            read.questions.append({*text, {}});
        else if (const std::optional<QString> text = capturedFrom(answer, lines[at]))
            appendAnswer(read.questions, *text);
    }
    return read;
}

QString pageIdOf(const QByteArray& page)
{
    static const QRegularExpression id(uR"re(^var pageId="([0-9a-f]{8})"$)re"_s);
    for (const QString& line : linesOf(page)) {
        if (const std::optional<QString> found = capturedFrom(id, line))
            return *found;
    }
    return {};
}

QList<int> pageKeyOf(const QByteArray& page)
{
    static const QRegularExpression key(uR"(^var k=\[([0-9,]*)\]$)"_s);
    for (const QString& line : linesOf(page)) {
        if (const std::optional<QString> found = capturedFrom(key, line))
            return digitsOf(*found);
    }
    return {};
}

QList<ShownQuestion> pageQuestionsOf(const QByteArray& page)
{
    static const QRegularExpression question(u"^<LI><B id=Q[0-9]+>(.*)</B> $"_s);
    static const QRegularExpression radio(
        u"^<DIV><LABEL><INPUT id=R[0-9]+([123]) type=radio name=radio[0-9]+>(.*)</LABEL></DIV>$"_s);
    QList<ShownQuestion> questions;
    for (const QString& line : linesOf(page)) {
        if (const std::optional<QString> text = capturedFrom(question, line)) {
            questions.append({*text, {}});
            continue;
        }
        const QRegularExpressionMatch match = radio.match(line);
        if (match.hasMatch() && !questions.isEmpty())
            questions.last().answers[match.captured(1).toInt() - 1] = match.captured(2);
    }
    return questions;
}
