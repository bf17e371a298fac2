#pragma once

// What the fuzz targets share: a check that aborts with a readable reason, so
// libFuzzer keeps the input that broke it, and the splitting of one input into
// the several texts a target needs.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QTemporaryDir>

[[noreturn]] void invariantBroken(const char* condition, const char* file, int line,
                                  const QString& detail);

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            invariantBroken(#condition, __FILE__, __LINE__, detail);                               \
    } while (false)

// Fields of an input are separated by this byte (ASCII record separator), so a
// seed stays readable: "title\x1Etext".
inline constexpr char FieldSeparator = '\x1E';
QList<QByteArrayView> fieldsOf(QByteArrayView input);

// The lines of a decoded blank file by a regular expression, independent of the
// loader's own scan: a line ends at CR LF, a lone CR or a lone LF, and an unended
// last line counts when it is not empty. At most limit lines, which is all a
// check needs to know about a text of many.
QStringList linesOf(const QString& text, qsizetype limit);

// A folder that lives as long as the fuzzing process.
QTemporaryDir& scratchFolder();

// A text shown in a finding, with control characters made visible.
QString visible(const QString& text);
