#pragma once

// Loading a blank file clicked in the selection window and saving the editor's
// blank under the test's title. Both report failures with the error report.

#include "blank/module1.h"
#include "blank/prompts.h"

#include <QString>

#include <functional>
#include <optional>

// What a load puts into the selection window's boxes; an unset box keeps its text.
struct SelectionBoxes {
    std::optional<QString> title;
    std::optional<QString> preview;
};

inline constexpr int MaxBlankFileLines = 50;
inline constexpr qint64 MaxBlankFileBytes = qint64(1) << 20;
inline const QString TooBigTitle =
    QStringLiteral("Это не заготовка для теста. Файл слишком велик...");

// Loads the file named in the file list from the working folder. Files not
// ending in "txt" are passed over. Up to 50 lines are accepted; a longer or
// larger file is answered at once as too big. Lines end at CR LF, CR or LF.
// A file that cannot be opened or read is reported and changes no box.
SelectionBoxes loadClickedFile(Module1& state, qint16& fileLineCount, const QString& selectedName,
                               Prompts& prompts, const std::function<void()>& processPendingEvents);

// Saves the editor's text (CR LF line ends) as "<title>.txt" in the working
// folder, with a CR LF after the last line unless the text already ends with
// a line end, so saving a loaded blank gives back its bytes. Returns whether
// the file was written.
bool saveBlank(Module1& state, const QString& title, const QString& editorText, Prompts& prompts);
