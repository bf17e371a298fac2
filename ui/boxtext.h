#pragma once

// The one place where line ends change: text boxes end lines with "\n", the
// core reads and writes CR LF.

#include <QString>

class QPlainTextEdit;

// "\n", and the editor's paragraph and line separators, become CR LF.
QString toCoreText(const QString& boxText);
// CR LF and a lone CR become "\n".
QString toBoxText(const QString& coreText);

// The box's text with CR LF line ends, every other character as typed.
QString coreTextOf(const QPlainTextEdit& box);
void setCoreText(QPlainTextEdit& box, const QString& coreText);
