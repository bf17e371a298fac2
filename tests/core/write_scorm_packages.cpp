// Makes tests with the generate command, as the editing window runs it, for
// every title and number of questions the package checks cover, into the
// given folder, and lists them in index.json: each page's file, its package's
// file, the title and the number of questions. A title that cannot name a file
// and a name that is taken are answered with a name of the case's own, so the
// rename applies as a teacher's would. check_scorm_packages.py reads them.

#include "blank/blankparser.h"
#include "blank/module1.h"
#include "generate/generatecommand.h"
#include "generate/packagefile.h"
#include "generate/pagefile.h"
#include "page/pagewriter.h"
#include "support/fixtures.h"
#include "support/forcedsource.h"
#include "support/recordingviewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct TitleCase {
    QString name;
    QString title;
};

QList<TitleCase> titleCases()
{
    QString longTitle = u"Итоговая проверка: "_s;
    while (longTitle.size() < 220)
        longTitle += u"вопросы & ответы <i>по теме</i> "_s;
    return {
        {u"cyrillic"_s, u"Физика, 7 класс"_s},
        {u"markup"_s, u"x<sup>2</sup> и H<sub>2</sub>O, <b>жирный</b>"_s},
        {u"ampersands"_s, u"Tom & Jerry &amp; &#1060; &nbsp; &"_s},
        {u"quotes"_s, u"«Ёлки» \"двойные\" 'одинарные'"_s},
        {u"emoji"_s, u"Тест 😀 🧪 ✓ 👩‍🏫"_s},
        {u"empty"_s, QString()},
        {u"spaces"_s, u"   "_s},
        {u"ampersand before Cyrillic"_s, u"Ботаника & экология, 7 «Б»"_s},
        {u"CDATA end"_s, u"a]]>b ]]> ]]"_s},
        {u"long"_s, longTitle},
        {u"tab"_s, u"Итог\tчетверти"_s},
    };
}

// Answers as a teacher would: the count asked for, the case's own name for a
// page name the program cannot take or finds taken, "No" to viewing. Any
// message is a failure the caller reports.
class AnsweringPrompts final : public Prompts {
public:
    AnsweringPrompts(int count, QString name)
        : count_(count)
        , name_(std::move(name))
    {
    }
    void message(const QString& text, const QString& /*caption*/, Icon /*icon*/) override
    {
        messages.append(text);
    }
    bool askYesNo(const QString& /*text*/, const QString& /*caption*/) override { return false; }
    QString askText(const QString& /*prompt*/, const QString& caption,
                    const QString& /*defaultAnswer*/) override
    {
        return caption == u"Проверь количество вопросов теста" ? QString::number(count_) : name_;
    }
    QStringList messages;

private:
    int count_;
    QString name_;
};

std::optional<QJsonObject> generateCase(const QString& folder, const TitleCase& titleCase,
                                        int count)
{
    Module1 state;
    startUp(state, folder);
    const QString name = u"%1-%2"_s.arg(titleCase.name).arg(count);
    AnsweringPrompts prompts(count, name);
    RecordingViewer viewer;
    ForcedSource draws({0.10, 0.50, 0.90, 0.60, 0.20});
    QString lineBuffer;
    const QString text = crlfText(blankLines(Module1::MaxQuestions));
    Generate(state, titleCase.title, [&] { parseBlank(state, lineBuffer, text, prompts); },
             {prompts, viewer, draws});
    if (!prompts.messages.isEmpty()) {
        std::fprintf(stderr, "%s, %d questions: %s\n", qPrintable(titleCase.name), count,
                     qPrintable(prompts.messages.join(u" | "_s)));
        return std::nullopt;
    }
    return QJsonObject{{u"page"_s, QFileInfo(pagePath(state)).fileName()},
                       {u"package"_s, QFileInfo(packagePath(state)).fileName()},
                       // With no title, the name typed titles the page.
                       {u"title"_s, titleCase.title.trimmed().isEmpty() ? name : titleCase.title},
                       {u"questions"_s, count}};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_scorm_packages FOLDER\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return 1;
    QJsonArray index;
    for (const TitleCase& titleCase : titleCases()) {
        for (const int count : {0, 1, 10}) {
            const std::optional<QJsonObject> made = generateCase(folder, titleCase, count);
            if (!made)
                return 1;
            index.append(*made);
        }
    }
    writeBytes(folder + u"/index.json"_s, QJsonDocument(index).toJson());
    return 0;
}
