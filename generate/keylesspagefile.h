#pragma once

// The page without a key for a graded test, "<PageName> (контрольная).htm"
// beside the page: the same questions with the answers in the same places,
// written from the same arranged test.

#include "blank/module1.h"
#include "blank/savefile.h"
#include "page/arrangedtest.h"

#include <QString>
#include <QStringView>

inline constexpr QStringView KeylessPageSuffix = u" (контрольная).htm";

QString keylessPagePath(const Module1& state);

// Replaces an older page of that name whole, or leaves it as it was.
[[nodiscard]] FileWrite WriteKeylessPage(const Module1& state, const ArrangedTest& test);
