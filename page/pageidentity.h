#pragma once

// A short identifier of one generated page, which the page's script puts into
// the result text a student sends: it tells a teacher which page a result
// came from, and so which key scores it. It is taken from what the student
// sees, in the order it stands, so two generations of one blank whose answers
// came out in another order differ, and one page always gives the same.

#include <QString>
#include <QStringView>

#include <array>
#include <span>

// A question as it stands on the page: its text and its answers in radio order.
struct ShownQuestion {
    QString text;
    std::array<QString, 3> answers;
};

// Eight lower-case hex digits: the start of the SHA-256 of the title, the
// question count and each question's text and answers, each followed by LF.
QString pageIdentity(QStringView title, std::span<const ShownQuestion> questions);
