#pragma once

// A variants document read back from its bytes as a reader of the file finds
// it: the template's data and each item from a line of its own, with every
// character reference turned back into its character; and the same of an
// ordinary page, from its script and its radios, to hold the two side by side.

#include "page/pageidentity.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct VariantsTemplate {
    bool found = false;
    QString pageId;
    QString seed; // as written, so that a seed the writer cut or padded shows
    QList<int> key;
    QString title;
    QList<ShownQuestion> questions;
};

VariantsTemplate variantsTemplate(const QByteArray& document);

// The page's identifier, key and questions with their answers in radio order.
QString pageIdOf(const QByteArray& page);
QList<int> pageKeyOf(const QByteArray& page);
QList<ShownQuestion> pageQuestionsOf(const QByteArray& page);
