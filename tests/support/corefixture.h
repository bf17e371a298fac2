#pragma once

// The core's commands run as the windows run them, each test in a working
// folder of its own: the shared state started there, scripted prompts, a viewer
// that records what it is asked to open and forced draws, and the calls that
// load a clicked file and generate a page with them. A Qt Test class derived
// from it starts afresh before each of its tests, or calls startFresh() from an
// init() of its own.

#include "blank/blankfile.h"
#include "blank/module1.h"
#include "support/forcedsource.h"
#include "support/recordingviewer.h"
#include "support/scriptedprompts.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <optional>

class CoreFixture : public QObject {
    Q_OBJECT

protected Q_SLOTS:
    void init();

protected:
    // A new working folder, in the template's folder when one is given, the
    // state started there as at program start and holding an earlier blank, no
    // dialog shown or queued, nothing opened. False when the folder cannot be made.
    [[nodiscard]] bool startFresh(const QString& folderTemplate = {});

    // A file's path in the working folder.
    QString path(const QString& name) const { return folder_->filePath(name); }

    // A click on the file of that name in the file list.
    SelectionBoxes load(const QString& name);

    // "Сгенерировать" with this title box and this editor text, parsed as the
    // editing window parses it. Every answer queued for it must be asked for.
    void generate(const QString& title, const QString& text);
    // The same, with the dialogs answered by other prompts.
    void generate(const QString& title, const QString& text, Prompts& prompts);

    static inline const QString EarlierBlank = QStringLiteral("earlier blank\r\n");

    std::optional<QTemporaryDir> folder_;
    Module1 state_;
    QString lineBuffer_;
    qint16 fileLineCount_ = -1;
    ScriptedPrompts prompts_;
    RecordingViewer viewer_;
    ForcedSource draws_{{0.10, 0.50, 0.90}};
};
