#include "blank/blankfile.h"

#include "blank/blanktext.h"
#include "blank/filename.h"
#include "blank/readfile.h"
#include "blank/savefile.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int FirstUnusedItemSlot = 41;
const QString NotRead = QStringLiteral("Заготовка не прочитана: ");

bool hasBlankExtension(const QString& path)
{
    return path.right(3).toUpper() == u"TXT";
}

// Calls lineRead for each line until it returns false. The last line needs no end mark.
template <typename LineRead> void forEachLine(QStringView text, LineRead lineRead)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        if (!lineRead(text.sliced(start, i - start)))
            return;
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lineRead(text.sliced(start));
}

// The last line gets its end mark unless it has one: a loaded blank always
// ends with a line end, and one more would add an empty line at every save.
QString endedText(const QString& editorText)
{
    if (editorText.endsWith(u'\r') || editorText.endsWith(u'\n'))
        return editorText;
    return editorText + CrLf;
}

} // namespace

SelectionBoxes loadClickedFile(Module1& state, qint16& fileLineCount, const QString& selectedName,
                               Prompts& prompts, const std::function<void()>& processPendingEvents)
{
    fileLineCount = 0;
    state.WorkFolder = withTrailingSeparator(state.WorkFolder);
    state.BlankPath = state.WorkFolder + selectedName;
    if (!hasBlankExtension(state.BlankPath))
        return {};

    // A load that fails changes neither box: a new title over the earlier text
    // would take that text into the editing window, and "Сохранить" would then
    // write it over the file that failed to load.
    QFile file(state.BlankPath);
    if (!openForReading(file)) {
        reportError(prompts, NotRead, state.BlankPath, file.errorString());
        return {};
    }
    // A file known to be larger is answered without reading it; the read stays
    // bounded for those whose size is not known, such as pipes.
    if (file.size() > MaxBlankFileBytes) {
        fileLineCount = MaxBlankFileLines + 1;
        return {TooBigTitle, QString()};
    }
    const QByteArray bytes = file.read(MaxBlankFileBytes + 1);
    if (bytes.isNull() && file.error() != QFileDevice::NoError) {
        reportError(prompts, NotRead, state.BlankPath, file.errorString());
        return {};
    }

    const QString text = decodeBlank(bytes);
    QString collected;
    collected.reserve(text.size() + 2);
    forEachLine(text, [&](QStringView line) {
        ++fileLineCount;
        if (fileLineCount < FirstUnusedItemSlot)
            state.Items[fileLineCount] = line.toString();
        collected += line;
        collected += CrLf;
        if (processPendingEvents)
            processPendingEvents();
        return fileLineCount <= MaxBlankFileLines;
    });

    if (fileLineCount > MaxBlankFileLines || bytes.size() > MaxBlankFileBytes)
        return {TooBigTitle, QString()};
    state.BlankText = collected;
    // Drops the ".txt"; a name shorter than that gives an empty title.
    return {selectedName.chopped(qMin<qsizetype>(4, selectedName.size())), collected};
}

bool saveBlank(Module1& state, const QString& title, const QString& editorText, Prompts& prompts)
{
    if (!isUsableFileName(title)) {
        prompts.message(QStringLiteral("Название теста не может быть пустым и не может содержать "
                                       "символы \\ / : * ? \" < > |"));
        return false;
    }
    prompts.message(QStringLiteral("Введенный тест будет сохранен в виде текстового файла ") +
                    CrLf + QDir::toNativeSeparators(state.WorkFolder) + title + CrLf +
                    QStringLiteral("Вдальнейшем работа с ним может быть продолжена"));
    state.BlankPath = state.WorkFolder + title + QStringLiteral(".txt");
    const FileWrite written =
        writeFileAtomically(state.BlankPath, encodeBlank(endedText(editorText)));
    if (!written.ok)
        reportError(prompts, QStringLiteral("Заготовка не записана: "), state.BlankPath,
                    written.error);
    return written.ok;
}
