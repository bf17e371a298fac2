#include "generate/generatecommand.h"

#include "blank/filename.h"
#include "blank/readfile.h"
#include "generate/giftfile.h"
#include "generate/keylesspagefile.h"
#include "generate/packagefile.h"
#include "generate/pagefile.h"
#include "generate/variantsfile.h"
#include "page/pagewriter.h"
#include "page/variantsdocument.h"
#include "pictures/embeddedpictures.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cmath>

namespace {

const QString FileNameCaption = QStringLiteral("Введите имя файла теста");

// A cancelled dialog, or an answer of spaces only, ends the command.
bool endsTheCommand(const QString& answer)
{
    return answer.trimmed().isEmpty();
}

int questionCountBound(const Module1& state)
{
    return qMin(Module1::MaxQuestions, state.LineCount / 4);
}

// Asks until the answer is a usable count; nullopt when the dialog is cancelled.
std::optional<int> askQuestionCount(const Module1& state, Prompts& prompts)
{
    const int bound = questionCountBound(state);
    for (;;) {
        const QString answer = prompts.askText(
            QStringLiteral("Уточните количество вопросов теста.") + CrLf +
                QStringLiteral("Из за лишних Enter-ов в конце текста их количество может быть "
                               "некорректным"),
            QStringLiteral("Проверь количество вопросов теста"),
            QString::number(state.QuestionCount));
        if (endsTheCommand(answer))
            return std::nullopt;
        if (const std::optional<int> count = questionCountFromAnswer(answer, bound))
            return count;
        prompts.message(QStringLiteral("Количество вопросов должно быть целым числом от 0 до ") +
                        QString::number(bound));
    }
}

// The longest of the files written under the page's name.
constexpr QStringView LongestEnding = KeylessPageSuffix;

// Why the name cannot name the files, as the name dialog asks for another; empty when it can.
QString nameFault(const QString& name)
{
    if (!isUsableFileName(name))
        return QStringLiteral("Имя файла не может содержать символы "
                              "\\ / : * ? \" < > |. Измените его");
    if (!fitsNameLimit(name, LongestEnding))
        return QStringLiteral("Имя файла слишком длинное. Сократите его");
    return {};
}

// Asks until the page name can name its files; nullopt when the dialog is cancelled.
std::optional<QString> usablePageName(QString name, Prompts& prompts)
{
    for (QString fault = nameFault(name); !fault.isEmpty(); fault = nameFault(name)) {
        name = prompts.askText(fault, FileNameCaption,
                               proposedFileName(cutToNameLimit(name, LongestEnding)));
        if (endsTheCommand(name))
            return std::nullopt;
    }
    return name;
}

// Settles the page's file name: usable, and renamed once if a page of that name exists.
std::optional<QString> settlePageName(const Module1& state, Prompts& prompts)
{
    std::optional<QString> name = usablePageName(state.PageName, prompts);
    if (!name || !FileExists(state.WorkFolder + *name + QStringLiteral(".htm")))
        return name;
    const QString renamed = prompts.askText(
        QStringLiteral("Файл с таким именеи уже существует, пожалуйста измените его"),
        FileNameCaption, *name);
    if (endsTheCommand(renamed))
        return std::nullopt;
    return usablePageName(renamed, prompts);
}

// The page is written by now and stays so; of a file beside it that could
// not be written the teacher learns which and why.
void reportUnwritten(const FileWrite& written, const QString& what, const QString& path,
                     Prompts& prompts)
{
    if (!written.ok)
        reportError(prompts, what, path, written.error);
}

// Each after the page, in this order; the files carry the pictures the page
// carries, and those refused were named once, after the page.
void writeFilesBesideThePage(const Module1& state, const QByteArray& page,
                             const PagePictures& pictures, const ArrangedTest& test,
                             const GenerateServices& services)
{
    Prompts& prompts = services.prompts;
    reportUnwritten(WritePackage(state, page), QStringLiteral("Пакет SCORM не записан: "),
                    packagePath(state), prompts);
    reportUnwritten(WriteGift(state, pictures.items), QStringLiteral("Файл GIFT не записан: "),
                    giftPath(state), prompts);
    reportUnwritten(WriteKeylessPage(state, test),
                    QStringLiteral("Страница без ключа не записана: "), keylessPagePath(state),
                    prompts);
    reportUnwritten(WriteVariants(state, test, drawVariantsSeed(services.random)),
                    QStringLiteral("Варианты на бумаге не записаны: "), variantsPath(state),
                    prompts);
}

// After the page is written: the teacher learns which pictures it does not carry.
void reportRefusedPictures(const PagePictures& pictures, Prompts& prompts)
{
    const QString text = refusedPicturesText(pictures.refused);
    if (!text.isEmpty())
        reportError(prompts, text);
}

void offerToView(const Module1& state, const GenerateServices& services)
{
    if (!services.prompts.askYesNo(QStringLiteral("Просматривать будем?"),
                                   QStringLiteral("Генерация выполнена")))
        return;
    const QString path = pagePath(state);
    if (!services.viewer.open(path)) {
        services.prompts.message(QStringLiteral("Не удалось открыть страницу: ") +
                                 QDir::toNativeSeparators(path));
    }
}

} // namespace

bool FileExists(const QString& path)
{
    QFile file(path);
    return openForReading(file);
}

std::optional<int> questionCountFromAnswer(const QString& answer, int upperBound)
{
    QString number = answer.trimmed();
    number.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < 0 || rounded > upperBound)
        return std::nullopt;
    return static_cast<int>(rounded);
}

void Generate(Module1& state, const QString& titleBoxText, const std::function<void()>& toMass,
              const GenerateServices& services)
{
    // A title of spaces only is asked for a name as an empty one is, and the
    // name then titles the page: an LMS would show the activity without a name.
    const bool untitled = endsTheCommand(titleBoxText);
    state.TestTitle = titleBoxText;
    state.PageName = untitled ? QString() : titleBoxText;
    toMass();
    state.QuestionCount = static_cast<qint16>(state.LineCount / 4);

    const std::optional<int> count = askQuestionCount(state, services.prompts);
    if (!count)
        return;
    state.QuestionCount = static_cast<qint16>(*count);

    const std::optional<QString> name = settlePageName(state, services.prompts);
    if (!name)
        return;
    state.PageName = *name;
    if (untitled)
        state.TestTitle = *name;

    const PagePictures pictures = takePictures(state);
    const ArrangedTest test = arrangeTest(state, services.random, pictures.items);
    const QByteArray page = renderPage(test);
    const FileWrite written = writeFileAtomically(pagePath(state), page);
    if (!written.ok) {
        reportError(services.prompts, QStringLiteral("Страница не записана: "), pagePath(state),
                    written.error);
        return;
    }
    reportRefusedPictures(pictures, services.prompts);
    writeFilesBesideThePage(state, page, pictures, test, services);
    offerToView(state, services);
}
