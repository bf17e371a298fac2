// Pictures of the three windows on a dark desktop, grabbed offscreen: the
// desktop's palette is set before the windows are made, the first blank of the
// current folder is clicked and taken into the editing window, then the About
// window is opened. Dialogs are answered by a script and never drawn.
//
//   QT_QPA_PLATFORM=offscreen dark_screenshots OUTPUT_FOLDER

#include "darkdesktop.h"
#include "support/forcedsource.h"
#include "support/recordingviewer.h"
#include "support/scriptedprompts.h"
#include "ui/filelist.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/frmabout.h"
#include "ui/look.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

bool save(QWidget* window, const QString& path)
{
    QApplication::processEvents();
    if (!window || !window->grab().save(path))
        return false;
    std::printf("wrote %s\n", qPrintable(QDir::toNativeSeparators(path)));
    return true;
}

void click(QWidget* window, const char* name)
{
    if (auto* button =
            window ? window->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr)
        QTest::mouseClick(button, Qt::LeftButton);
}

template <typename Window> Window* shownWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* found = qobject_cast<Window*>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (QCoreApplication::arguments().size() != 2) {
        std::fprintf(stderr, "usage: dark_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QCoreApplication::arguments().at(1));
    QApplication::setApplicationName(look::ProgramTitle);
    QApplication::setPalette(darkDesktopPalette());

    Module1 state;
    ScriptedPrompts prompts;
    RecordingViewer viewer;
    ForcedSource random{{0.5}};
    Services services{state, prompts, viewer, random, [] {}};
    Form1 selection(services);
    selection.show();

    auto* files = selection.findChild<FileList*>(QStringLiteral("File1"));
    if (files && files->count() > 0)
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                          files->visualItemRect(files->item(0)).center());
    bool saved = save(&selection, out.filePath(QStringLiteral("selection-window-dark.png")));

    click(&selection, "Command2");
    auto* editing = shownWindow<Form2>();
    saved = save(editing, out.filePath(QStringLiteral("editing-window-dark.png"))) && saved;

    click(editing, "Command1");
    click(&selection, "Command5");
    saved = save(shownWindow<frmAbout>(), out.filePath(QStringLiteral("about-window-dark.png"))) &&
            saved;
    return saved ? 0 : 1;
}
