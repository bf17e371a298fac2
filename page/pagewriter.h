#pragma once

// Writes the test page: the title, an instruction panel, the questions as a
// numbered list with their answers as radio buttons in a drawn order, a result
// field per question, the "Проверка" button, a results area, and the script
// that checks the answers in the browser against the embedded answer key.
// The same writer writes the page without a key for a graded test: the same
// questions with the answers in the same places and the same identifier, but
// "Сдать ответы" in place of the check, no result fields, and a script that
// holds nothing of the key: it shows the questions and answers in an order of
// each load's own, fixes the answers once handed in and gives the student the
// text of them to send, which the teacher's results page scores.
// Each answer's text labels its radio and each question groups its answers,
// for taps and screen readers; narrow screens get a layout of their own.
// Titles and item texts go in unescaped: teachers use markup in them on purpose.
// Only the page's own script runs: the policy in its head names it by its hash
// (contentpolicy.h), so a script or handler in those texts stays inert.

#include "blank/module1.h"
#include "page/arrangedtest.h"
#include "page/uniformsource.h"

#include <QByteArray>
#include <QString>

// The two kinds of page written from one arranged test.
enum class PageKind {
    SelfChecking, // checks itself against its key: practice, or an LMS's
    Keyless,      // "<name> (контрольная).htm": holds no key, the teacher scores it
};

// The page's full text, one line per element with CR LF after each.
QString pageHtml(const ArrangedTest& test, PageKind kind = PageKind::SelfChecking);
// The same, drawing the answer orders and setting the answer key on the way;
// the questions and answers are the state's items, or the items given (with
// their pictures taken in).
QString pageHtml(Module1& state, UniformSource& source);
QString pageHtml(Module1& state, UniformSource& source, const ItemTexts& items);

// The page in its file form: ASCII only, so that it reads the same whatever
// charset a web server declares for it (see pageencoding.h).
QByteArray renderPage(const ArrangedTest& test, PageKind kind = PageKind::SelfChecking);
QByteArray renderPage(Module1& state, UniformSource& source);
QByteArray renderPage(Module1& state, UniformSource& source, const ItemTexts& items);
