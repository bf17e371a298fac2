#include "app/teachersfolder.h"

#include "blank/module1.h"
#include "blank/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The same name the Windows setup gives the folder in Documents.
const QString TeachersFolderName = QStringLiteral("Вопроник");
// The example blanks, built into the program (see app/CMakeLists.txt).
const QString BuiltInExamples = QStringLiteral(":/examples");

// Whole or not at all: a disk that is full or over its quota leaves no
// example cut off under the example's name. The folder was made just now, so
// the file replaces nothing of the teacher's.
FileWrite copyExample(const QString& source, const QString& target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return {false, input.errorString()};
    return writeFileAtomically(target, input.readAll());
}

} // namespace

QString teachersFolderPath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : QDir(documents).filePath(TeachersFolderName);
}

bool prepareTeachersFolder(const QString& folder, const QString& examplesFolder, Prompts& prompts)
{
    if (folder.isEmpty())
        return false;
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    const QDir examples(examplesFolder);
    const QStringList names = examples.entryList(QDir::Files, QDir::Name);
    // One report, however many examples the disk refused: the first is told.
    QString failedTarget;
    QString failure;
    for (const QString& name : names) {
        const QString target = QDir(folder).filePath(name);
        const FileWrite written = copyExample(examples.filePath(name), target);
        if (!written.ok && failedTarget.isEmpty()) {
            failedTarget = target;
            failure = written.error;
        }
    }
    if (!failedTarget.isEmpty())
        reportError(prompts, QStringLiteral("Пример не записан: "), failedTarget, failure);
    return true;
}

void enterTeachersFolderIfAsked(const QStringList& arguments, Prompts& prompts)
{
    if (!arguments.contains(DocumentsOption))
        return;
    const QString folder = teachersFolderPath();
    if (!prepareTeachersFolder(folder, BuiltInExamples, prompts) || !QDir::setCurrent(folder)) {
        qWarning("cannot work in %s; working in %s instead", qUtf8Printable(folder),
                 qUtf8Printable(QDir::currentPath()));
    }
}
