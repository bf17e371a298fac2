// Writes one.htm, three.htm and ten.htm into the given folder with the real
// page writer: question n reads "Вопрос n", its right answer "Правильный ответ
// n", and the answer orders cycle through all three arrangements. Given the
// examples folder as well, it also writes example1.htm, example2.htm, ... from
// the example blanks in name order, each loaded and parsed as the program does.

#include "blank/blankfile.h"
#include "blank/blankparser.h"
#include "blank/module1.h"
#include "page/pagewriter.h"
#include "support/fixtures.h"
#include "support/forcedsource.h"
#include "support/scriptedprompts.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// The same draws for every page, so that each is written alike every time.
bool writeWithFixedDraws(Module1& state)
{
    ForcedSource draws({0.10, 0.50, 0.90, 0.60, 0.20});
    const FileWrite written = WritePage(state, draws);
    if (!written.ok)
        std::fprintf(stderr, "%s: %s\n", qPrintable(state.PageName), qPrintable(written.error));
    return written.ok;
}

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
    return writeWithFixedDraws(state);
}

// The example blank as the editing window would hand it to the writer.
bool writeExamplePage(const QString& folder, const QString& examples, const QString& file,
                      const QString& name)
{
    Module1 state;
    startUp(state, examples);
    ScriptedPrompts prompts;
    qint16 fileLineCount = 0;
    const SelectionBoxes boxes = loadClickedFile(state, fileLineCount, file, prompts, {});
    QString lineBuffer;
    parseBlank(state, lineBuffer, state.BlankText, prompts);
    if (!boxes.title || !prompts.texts().isEmpty()) {
        std::fprintf(stderr, "%s: does not load as a blank\n", qPrintable(file));
        return false;
    }
    state.WorkFolder = folder + u'/';
    state.TestTitle = *boxes.title;
    state.PageName = name;
    state.QuestionCount =
        static_cast<qint16>(qMin<int>(state.LineCount / 4, Module1::MaxQuestions));
    return writeWithFixedDraws(state);
}

bool writeExamplePages(const QString& folder, const QString& examples)
{
    const QStringList files =
        QDir(examples).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no example blanks in %s\n", qPrintable(examples));
        return false;
    }
    for (int n = 0; n < files.size(); ++n) {
        if (!writeExamplePage(folder, examples, files[n], QStringLiteral("example%1").arg(n + 1)))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: write_test_pages FOLDER [EXAMPLES_FOLDER]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(folder))
        return 1;
    const bool ok = writePage(folder, QStringLiteral("one"), 1) &&
                    writePage(folder, QStringLiteral("three"), 3) &&
                    writePage(folder, QStringLiteral("ten"), 10) &&
                    (argc < 3 || writeExamplePages(
                                     folder, QDir(QString::fromLocal8Bit(argv[2])).absolutePath()));
    return ok ? 0 : 1;
}
