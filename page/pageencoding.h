#pragma once

#include <QByteArray>
#include <QString>

// The page's bytes in its declared code page. A character that the code page
// cannot hold becomes an HTML numeric character reference, which browsers show
// as the character itself.
QByteArray encodePage(const QString& html);
