#pragma once

// The variants document: the test on paper in up to eight variants, each
// with its own order of the questions and of their answers, an answer grid
// and the teacher's key. The file holds the test once, in a template (the
// items as the page shows them, its key, its identifier) with a seed drawn
// at generation; its own script lays the variants out from them in the
// browser with the rule the results page uses too (results/variants.js,
// taken into the script at build time), so the same file always shows the
// same variants. Like the page: ASCII only, item texts in unescaped, and a
// policy that lets only the document's own script run.

#include "page/arrangedtest.h"
#include "page/uniformsource.h"

#include <QByteArray>
#include <QString>

// The seed of a generation's variants, 0 to 2^32 - 1, drawn after its answer orders.
quint32 drawVariantsSeed(UniformSource& source);

// The document's full text, one line per element with CR LF after each.
QString variantsHtml(const ArrangedTest& test, quint32 seed);

// The document in its file form: ASCII only (see pageencoding.h).
QByteArray renderVariants(const ArrangedTest& test, quint32 seed);
