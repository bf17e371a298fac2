#pragma once

// The questions of each page for a learning platform's question bank,
// "<PageName>.gift.txt" beside the page: the ".txt" is what Moodle's file
// picker takes for plain text.

#include "blank/module1.h"
#include "blank/savefile.h"

#include <QString>

inline const QString GiftFileSuffix = QStringLiteral(".gift.txt");

QString giftPath(const Module1& state);

// Replaces an older file of that name whole, or leaves it as it was.
[[nodiscard]] FileWrite WriteGift(const Module1& state);
