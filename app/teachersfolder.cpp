#include "app/teachersfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The same name the Windows setup gives the folder in Documents.
const QString TeachersFolderName = QStringLiteral("Вопроник");
// The example blanks, built into the program (see app/CMakeLists.txt).
const QString BuiltInExamples = QStringLiteral(":/examples");

// NewOnly refuses a name that is taken, even by a dangling link, in the same
// step that creates the file: nothing put there meanwhile is ever replaced.
void copyIfAbsent(const QString& source, const QString& target)
{
    QFile input(source);
    QFile output(target);
    if (!input.open(QIODevice::ReadOnly) || !output.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    const QByteArray bytes = input.readAll();
    if (output.write(bytes) != bytes.size() || !output.flush()) {
        qWarning("could not copy the example %s", qUtf8Printable(target));
        output.remove();
    }
}

} // namespace

QString teachersFolderPath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : QDir(documents).filePath(TeachersFolderName);
}

bool prepareTeachersFolder(const QString& folder, const QString& examplesFolder)
{
    if (folder.isEmpty())
        return false;
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    const QDir examples(examplesFolder);
    const QStringList names = examples.entryList(QDir::Files, QDir::Name);
    for (const QString& name : names)
        copyIfAbsent(examples.filePath(name), QDir(folder).filePath(name));
    return true;
}

void enterTeachersFolderIfAsked(const QStringList& arguments)
{
    if (!arguments.contains(DocumentsOption))
        return;
    const QString folder = teachersFolderPath();
    if (!prepareTeachersFolder(folder, BuiltInExamples) || !QDir::setCurrent(folder)) {
        qWarning("cannot work in %s; working in %s instead", qUtf8Printable(folder),
                 qUtf8Printable(QDir::currentPath()));
    }
}
