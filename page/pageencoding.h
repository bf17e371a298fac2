#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The page's bytes: ASCII only, every other character an HTML numeric
// character reference, which browsers show as the character itself. So the
// page reads the same in every ASCII-compatible charset a web server may
// declare for it, and its own windows-1251 declaration stays true.
QByteArray encodePage(const QString& html);

// A line of the page's script with every character outside ASCII as a \u
// escape: character references mean nothing inside a script.
QString scriptEscaped(QStringView line);

// A line of the page's styles with every character outside ASCII as a CSS
// escape: a backslash, the code point in hex and a space, which ends the
// escape and is taken with it, so a space or hex digit after it stays text.
QString styleEscaped(QStringView line);
