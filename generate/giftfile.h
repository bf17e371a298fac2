#pragma once

// The questions of each page for a learning platform's question bank,
// "<PageName>.gift.txt" beside the page: the ".txt" is what Moodle's file
// picker takes for plain text.

#include "blank/module1.h"
#include "blank/savefile.h"
#include "page/arrangedtest.h"

#include <QString>

inline const QString GiftFileSuffix = QStringLiteral(".gift.txt");

QString giftPath(const Module1& state);

// The questions from the item texts given, the pictures taken in as for the
// page; replaces an older file of that name whole, or leaves it as it was.
[[nodiscard]] FileWrite WriteGift(const Module1& state, const ItemTexts& items);
