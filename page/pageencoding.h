#pragma once

#include <QByteArray>
#include <QString>

inline constexpr const char* PageCodePage = "windows-1251";

// The page's bytes in its declared code page. A character that the code page
// cannot hold becomes an HTML numeric character reference, which browsers show
// as the character itself.
QByteArray encodePage(const QString& html);
