#pragma once

// Small fixtures: blanks built in code, and bytes written and read back exactly.

#include "blank/module1.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QSysInfo>

// The lines of a blank of the given number of blocks: "Вопрос n", "Правильный
// ответ n", "Неверный ответ n-1", "Неверный ответ n-2", n counted from 1.
QStringList blankLines(int blocks);

// A state holding a parsed blank of these lines, ready for the page writer:
// titled and named «Физика», in a folder that does not exist unless one is given.
Module1 stateWithBlank(const QStringList& lines, int questions, const QString& folder = {});

// Lines each followed by CR LF, as the editor hands its text to the logic.
QString crlfText(const QStringList& lines);

// The text as Windows editors save "Unicode": the mark FF FE (little endian) or
// FE FF (big endian), then each UTF-16 unit in that byte order.
QByteArray utf16WithMark(const QString& text, QSysInfo::Endian byteOrder);

void writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

// A page's text as a browser shows it: its bytes in the code page it
// declares, each numeric character reference turned back into its character.
QString pageAsShown(const QByteArray& bytes);

// The path of a fixture under tests/data.
QString testData(const QString& name);
