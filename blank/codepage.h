#pragma once

// Windows-1251, the code page of blanks and pages. Linux converts through
// ICU, Windows through its own code-page calls (its Qt has no ICU); both give
// the same characters for the same bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

QString decodeWindows1251(QByteArrayView bytes);

// The text's bytes, or nothing when some character has no byte of its own
// in the code page (no look-alike stands in for it).
std::optional<QByteArray> encodeWindows1251(QStringView text);
