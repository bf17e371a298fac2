#pragma once

// Where a start from the desktop menu works: the folder «Вопроник» in the
// user's documents folder, with the example blanks, as the Windows setup makes
// it. A desktop entry cannot name a folder inside the user's home, so the menu
// entry passes DocumentsOption and the program goes there itself; a start from
// a terminal stays in its current folder.

#include "blank/prompts.h"

#include <QString>
#include <QStringList>

inline const QString DocumentsOption = QStringLiteral("--documents");

// The folder «Вопроник» inside the documents folder, whatever the user's
// language calls that (on Linux, XDG_DOCUMENTS_DIR of the XDG user dirs).
QString teachersFolderPath();

// On the first start, when the folder is missing, makes it and copies in the
// files of examplesFolder, each whole or not at all; an example that cannot be
// written is reported, with the system's reason, as other failed writes are.
// A folder that is there is the teacher's and is left as it is, so an example
// the teacher deleted stays deleted. False when the folder is not there and
// cannot be made.
bool prepareTeachersFolder(const QString& folder, const QString& examplesFolder, Prompts& prompts);

// With DocumentsOption among the arguments, prepares the teachers' folder with
// the built-in examples and makes it the current folder. Without the option, or
// when the folder cannot be made, the program stays where it was started.
void enterTeachersFolderIfAsked(const QStringList& arguments, Prompts& prompts);
