#include "app/runningmark.h"
#include "app/teachersfolder.h"
#include "app/textengine.h"
#include "ui/form1.h"
#include "ui/look.h"
#include "ui/programservices.h"
#include "ui/russiantranslation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const RunningMark running;
    chooseTextEngine();
    QApplication application(argc, argv);
    // Only the name: a display name would be appended to every window caption.
    QApplication::setApplicationName(look::ProgramTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral(VOPRONIK_APP_ID));
    QApplication::setWindowIcon(look::programIcon());
    if (!installRussianTranslation(application))
        qWarning("Qt's Russian translation is not installed; its buttons stay in English");

    ProgramServices program;
    // Before the selection window, which lists the folder it starts in; after
    // the translation, so that a box about the first start has Qt's Russian button.
    enterTeachersFolderIfAsked(QCoreApplication::arguments(), program.services().prompts);
    Form1 selection(program.services());
    selection.show();
    return QApplication::exec();
}
