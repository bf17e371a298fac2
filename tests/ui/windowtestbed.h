#pragma once

// A selection window started in a fresh temporary folder, with the dialogs
// scripted and recorded, a viewer that records what it is asked to open,
// forced draws and a quit that is only counted. Helpers drive the real
// controls by name, as a user would.

#include "blank/module1.h"
#include "support/forcedsource.h"
#include "support/recordingviewer.h"
#include "support/scriptedprompts.h"
#include "ui/services.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class Form1;
class Form2;

// Records, for every dialog, which of the program's windows were in view,
// then lets the scripted prompts answer.
class WatchedPrompts final : public Prompts {
public:
    void message(const QString& text, const QString& caption, Icon icon) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    QString askText(const QString& prompt, const QString& caption,
                    const QString& defaultAnswer) override;

    ScriptedPrompts script;
    // Object names of the visible windows, sorted, one list per dialog.
    QList<QStringList> windowsInView;

private:
    void look();
};

class WindowTestbed {
public:
    // Makes the temporary folder current; start() then opens the selection window.
    WindowTestbed();
    ~WindowTestbed();
    WindowTestbed(const WindowTestbed&) = delete;
    WindowTestbed& operator=(const WindowTestbed&) = delete;

    // The temporary folder the program starts in, without a trailing separator.
    QString folder() const;
    QString path(const QString& relative) const;
    void makeFolder(const QString& relative) const;
    // A blank file: the lines in Windows-1251, each followed by CR LF.
    void writeBlank(const QString& relative, const QStringList& lines) const;

    // Opens the selection window as the program does at start.
    bool start();
    enum class Window { Selection, Editing, About };
    // Starts and opens the window as a user does: the editing window by
    // "Проверить - Ввести" with nothing loaded, the About window by the
    // picture button; null when a step fails.
    QWidget* open(Window which);
    // Starts, clicks the blank file and takes it into the editing window with
    // "Проверить - Ввести"; null when a step fails.
    Form2* openBlankInEditor(const QString& name, const QStringList& lines);
    Form1& selection() { return *selection_; }
    // The editing window, or null. One closed by its close box lingers until
    // events run; wait for it to go before asking.
    Form2* editing() const;

    // Clicks a button or any control at its centre.
    bool click(QWidget* window, const QString& name);
    // A single mouse click on a file list entry.
    bool clickFile(const QString& name);
    enum class Entering { DoubleClick, EnterKey };
    bool enterFolder(const QString& name, Entering how = Entering::DoubleClick);
    // Types text into a control; "\n" presses Enter.
    static void type(QWidget* control, const QString& text);

    Module1 state;
    WatchedPrompts prompts;
    RecordingViewer viewer;
    ForcedSource random{{0.10, 0.50, 0.90}};
    int quits = 0;
    Services services{state, prompts, viewer, random, [this] { ++quits; }};

private:
    QTemporaryDir dir_;
    QString previousCurrent_;
    std::unique_ptr<Form1> selection_;
};

// A named child of window, or null.
template <typename Control = QWidget> Control* control(QWidget* window, const QString& name)
{
    return window ? window->findChild<Control*>(name) : nullptr;
}
