#include "app/runningmark.h"
#include "blank/module1.h"
#include "page/uniformsource.h"
#include "ui/browserviewer.h"
#include "ui/dialogprompts.h"
#include "ui/form1.h"
#include "ui/look.h"
#include "ui/russiantranslation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const RunningMark running;
    QApplication application(argc, argv);
    // Only the name: a display name would be appended to every window caption.
    QApplication::setApplicationName(look::ProgramTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral(VOPRONIK_APP_ID));
    QApplication::setWindowIcon(look::programIcon());
    if (!installRussianTranslation(application))
        qWarning("Qt's Russian translation is not installed; its buttons stay in English");

    Module1 state;
    DialogPrompts prompts;
    BrowserViewer viewer;
    StandardUniformSource random;
    Services services{state, prompts, viewer, random, [] { QCoreApplication::quit(); }};

    Form1 selection(services);
    selection.show();
    return QApplication::exec();
}
