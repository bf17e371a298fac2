#pragma once

// The test on paper in variants with the teacher's key,
// "<PageName> (варианты).htm" beside the page (page/variantsdocument.h).

#include "blank/module1.h"
#include "blank/savefile.h"
#include "page/arrangedtest.h"

#include <QString>

inline const QString VariantsFileSuffix = QStringLiteral(" (варианты).htm");

QString variantsPath(const Module1& state);

// Writes the document of this generation's test and seed; replaces an older
// file of that name whole, or leaves it as it was.
[[nodiscard]] FileWrite WriteVariants(const Module1& state, const ArrangedTest& test, quint32 seed);
