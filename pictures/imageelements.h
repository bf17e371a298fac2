#pragma once

// Finds the <img> elements in an item's markup and the src of each, read as a
// browser reads a start tag: any case, values in either quotes or none, and
// character references in the value.

#include <QList>
#include <QString>
#include <QStringView>

// Where an <img> element's src value stands in the markup and what it says.
struct ImageSource {
    qsizetype start = 0; // of the value as written, without its quotes
    qsizetype length = 0;
    bool quoted = false;
    QString url; // the value with its character references decoded
};

// The src of every <img> element that has one, in the order they stand.
QList<ImageSource> imageSources(QStringView markup);

// True when the markup holds an <img> element, with a src or without.
bool holdsImage(QStringView markup);

// The text with &amp;, &lt;, &gt;, &quot;, &apos; and numeric references
// turned into their characters; any other & stays as it is.
QString decodedReferences(QStringView text);
