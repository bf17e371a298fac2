#include "page/variantsdocument.h"

#include "page/contentpolicy.h"
#include "page/pageencoding.h"
#include "variantsfragments.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

using namespace Qt::StringLiterals;

namespace {

constexpr auto DocumentStart = std::to_array<QStringView>({
    u"<!DOCTYPE html>",
    u"<html lang=\"ru\"><head>",
    u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
});

constexpr auto StyleStart = std::to_array<QStringView>({
    u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
    u"<style>",
});

constexpr auto StyleEnd = std::to_array<QStringView>({
    u"</style>",
    u"<title>",
});

// Shown on screen only; the script draws the sheets into the main element.
constexpr auto Panel = std::to_array<QStringView>({
    u"</title></head>",
    u"<body>",
    u"<div class=panel>",
    u"<p><label>Вариантов: <input id=variantCount type=number min=1 value=4 autocomplete=off>"
    u"</label>",
    u"<button id=printVariants type=button>Печать</button>",
    u"<label><input id=printKey type=checkbox autocomplete=off> Печатать ключ</label>",
    u"<button id=showKey type=button aria-expanded=false aria-controls=key>Показать ключ</button>"
    u"</p>",
    u"<p>Каждый вариант печатается с нового листа, ключ последним листом, если отмечено "
    u"«Печатать ключ».</p>",
    u"</div>",
    u"<noscript><p>Варианты составляет сценарий этой страницы: разрешите его в браузере.</p>"
    u"</noscript>",
    u"<main id=sheets></main>",
});

constexpr auto DocumentEnd = std::to_array<QStringView>({
    u"</body></html>",
});

void append(QStringList& lines, std::span<const QStringView> fixed)
{
    for (const QStringView line : fixed)
        lines.append(line.toString());
}

QString keyDigits(const ArrangedTest& test)
{
    QStringList digits;
    for (const int place : test.rightPlaces)
        digits.append(QString::number(place));
    return digits.join(u',');
}

// The test as the page shows it, each text on a line of its own, so that a
// reader of the file finds every item by its line whatever markup it holds.
void appendTemplate(QStringList& lines, const ArrangedTest& test, quint32 seed)
{
    lines.append(u"<template id=test data-page-id=\""_s + test.pageId + u"\" data-seed=\""_s +
                 QString::number(seed) + u"\" data-key=\""_s + keyDigits(test) + u"\">"_s);
    lines.append(u"<h1 class=title>"_s + test.title + u"</h1>"_s);
    lines.append(u"<ol>"_s);
    for (const ShownQuestion& question : test.questions) {
        lines.append(u"<li>"_s);
        lines.append(u"<div class=question>"_s + question.text + u"</div>"_s);
        for (const QString& answer : question.answers)
            lines.append(u"<div class=answer>"_s + answer + u"</div>"_s);
        lines.append(u"</li>"_s);
    }
    lines.append(u"</ol>"_s);
    lines.append(u"</template>"_s);
}

QString scriptElement()
{
    QStringList lines{u"<script>"_s};
    for (const QStringView line : pagefragments::VariantsComputation)
        lines.append(scriptEscaped(line));
    for (const QStringView line : pagefragments::VariantsSheets)
        lines.append(scriptEscaped(line));
    lines.append(u"</script>"_s);
    return lines.join(CrLf);
}

} // namespace

quint32 drawVariantsSeed(UniformSource& source)
{
    constexpr double Seeds = 4294967296.0;
    return static_cast<quint32>(std::clamp(std::floor(source.next() * Seeds), 0.0, Seeds - 1));
}

QString variantsHtml(const ArrangedTest& test, quint32 seed)
{
    const QString script = scriptElement();
    QStringList lines;
    append(lines, DocumentStart);
    // Before anything a blank brings, the title included.
    lines.append(contentPolicyLine(script));
    append(lines, StyleStart);
    for (const QStringView line : pagefragments::VariantsStyle)
        lines.append(styleEscaped(line));
    append(lines, StyleEnd);
    lines.append(test.title);
    append(lines, Panel);
    appendTemplate(lines, test, seed);
    lines.append(script);
    append(lines, DocumentEnd);
    return lines.join(CrLf) + CrLf;
}

QByteArray renderVariants(const ArrangedTest& test, quint32 seed)
{
    return encodePage(variantsHtml(test, seed));
}
