#pragma once

// The shared state that the windows and the page generator hand to one another:
// where files go, what the test is called, the last loaded blank, its lines in
// the item table and the numbers that steer generation. Every window and test
// holds its own instance; nothing of it outlives the run.

#include <QString>

#include <array>

// The shared state: what the windows and the commands read and write, passed by reference.
struct Module1 {
    // Slot 0 is never written; question q uses slots 4q+1 .. 4q+4, so ten
    // questions fit and slot 41 holds a line that no question uses.
    static constexpr int ItemSlots = 42;
    static constexpr int MaxQuestions = 10;

    QString WorkFolder; // always ends with exactly one folder separator
    QString TestTitle;
    QString PageName; // base name of the page file, without folder and extension
    QString BlankPath;
    QString BlankText; // lines of the last accepted blank file, each followed by CR LF
    std::array<QString, ItemSlots> Items;
    qint16 LineCount = 0;
    qint16 QuestionCount = MaxQuestions;
    QString AnswerKey; // key digits of the questions, comma separated
};

// Initialises the state as the selection window's load does: the working
// folder is the folder the lists show at start, the current directory.
void startUp(Module1& state, const QString& currentDirectory);

// Appends the folder separator unless the path already ends with one.
QString withTrailingSeparator(const QString& folder);

// The text for a line end in everything the program reads and writes.
inline const QString CrLf = QStringLiteral("\r\n");
