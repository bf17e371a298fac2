// Writes one.htm, three.htm and ten.htm into the given folder with the real
// page writer: question n reads "Вопрос n", its right answer "Правильный ответ
// n", and the answer orders cycle through all three arrangements.

#include "blank/module1.h"
#include "page/pagewriter.h"
#include "support/fixtures.h"
#include "support/forcedsource.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

bool writePage(const QString& folder, const QString& name, int questions)
{
    Module1 state;
    startUp(state, folder);
    const QStringList lines = blankLines(questions);
    for (int i = 0; i < lines.size(); ++i)
        state.Items[i + 1] = lines[i];
    state.LineCount = static_cast<qint16>(lines.size());
    state.QuestionCount = static_cast<qint16>(questions);
    state.TestTitle = QStringLiteral("Проверка знаний: %1 вопросов").arg(questions);
    state.PageName = name;
    ForcedSource draws({0.10, 0.50, 0.90, 0.60, 0.20});
    const FileWrite written = WritePage(state, draws);
    if (!written.ok)
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(written.error));
    return written.ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_test_pages FOLDER\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(folder))
        return 1;
    const bool ok = writePage(folder, QStringLiteral("one"), 1) &&
                    writePage(folder, QStringLiteral("three"), 3) &&
                    writePage(folder, QStringLiteral("ten"), 10);
    return ok ? 0 : 1;
}
