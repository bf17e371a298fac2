#pragma once

// Which titles can name a blank or page file. A usable name stays inside the
// working folder and is portable to Windows and USB sticks.

#include <QString>

bool isUsableFileName(const QString& name);

// The name with every unusable character replaced by "-".
QString withUsableCharacters(const QString& name);
