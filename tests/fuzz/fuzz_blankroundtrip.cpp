// Any title and editor text through "Сохранить" and then a click on the saved
// file. Checks that a title that cannot name a file writes nothing, that a
// usable one writes exactly "<title>.txt" inside the working folder and nothing
// anywhere else, and that loading the saved blank gives back the text that was
// saved, with a line end after its last line, unless it is too big to be a
// blank; saving what was loaded then writes the same bytes again.
// Also that the name proposed for any title is usable (empty only for an empty
// title) and is the title itself when that is usable.
//
// Input: the title, the separator, the editor text. The editor hands over its
// text with CR LF line ends only, so lone CRs and LFs become CR LF first.

#include "blank/blankfile.h"
#include "blank/filename.h"
#include "fuzzcheck.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString asEditorHandsIt(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    text.replace(u"\n"_s, u"\r\n"_s);
    return text;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArrayView> fields =
        fieldsOf(QByteArrayView(data, static_cast<qsizetype>(size)));
    if (fields.size() < 2)
        return 0;
    const QString title = QString::fromUtf8(fields[0]);
    const QString text = asEditorHandsIt(QString::fromUtf8(fields[1]));

    // The working folder sits alone in an outer folder, so a write that escapes
    // it shows up in the outer one.
    const QString outer = scratchFolder().path();
    const QString work = outer + u"/work"_s;
    QDir(work).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(work), work);

    Module1 state;
    startUp(state, work);
    ScriptedPrompts prompts;
    const bool saved = saveBlank(state, title, text, prompts);
    const QString detail = u"title "_s + visible(title);

    const QString proposed = proposedFileName(title);
    FUZZ_CHECK(proposed.isEmpty() == title.isEmpty(), detail);
    FUZZ_CHECK(title.isEmpty() || isUsableFileName(proposed),
               detail + u" proposed as "_s + visible(proposed));
    FUZZ_CHECK(!isUsableFileName(title) || proposed == title,
               detail + u" proposed as "_s + visible(proposed));

    FUZZ_CHECK(entriesOf(outer) == QStringList{u"work"_s},
               detail + u": "_s + entriesOf(outer).join(u", "_s));
    if (!isUsableFileName(title)) {
        FUZZ_CHECK(!saved, detail);
        FUZZ_CHECK(prompts.shown().size() == 1, detail);
        FUZZ_CHECK(entriesOf(work).isEmpty(), detail);
        return 0;
    }
    if (!saved) {
        // Only the file system may refuse a usable name, for its length.
        FUZZ_CHECK(title.toUtf8().size() + 4 > 255, detail);
        FUZZ_CHECK(prompts.shown().size() == 2 && prompts.shown().last().caption == u"Error"_s,
                   detail);
        FUZZ_CHECK(entriesOf(work).isEmpty(), detail);
        return 0;
    }
    const QString name = title + u".txt"_s;
    FUZZ_CHECK(entriesOf(work) == QStringList{name},
               detail + u": "_s + entriesOf(work).join(u", "_s));
    FUZZ_CHECK(QFileInfo(state.BlankPath).canonicalFilePath() ==
                   QDir(work).canonicalPath() + u'/' + name,
               detail + u" saved as "_s + state.BlankPath);

    qint16 lineCount = -1;
    ScriptedPrompts loadPrompts;
    const SelectionBoxes boxes = loadClickedFile(state, lineCount, name, loadPrompts, {});
    const QString expected = text.endsWith(u"\r\n"_s) ? text : text + u"\r\n"_s;
    const qsizetype lines = expected.count(u"\r\n"_s);
    const bool tooBig =
        lines > MaxBlankFileLines || QFileInfo(state.BlankPath).size() > MaxBlankFileBytes;
    FUZZ_CHECK(loadPrompts.shown().isEmpty(),
               detail + u": "_s + loadPrompts.texts().join(u" | "_s));
    if (tooBig) {
        FUZZ_CHECK(boxes.title == TooBigTitle, detail);
        return 0;
    }
    FUZZ_CHECK(lineCount == lines, detail);
    FUZZ_CHECK(boxes.title == title, detail);
    FUZZ_CHECK(boxes.preview == expected, u"saved:  "_s + visible(expected) + u"\nloaded: "_s +
                                              visible(boxes.preview.value_or(u"(none)"_s)));

    // Replacing a file goes through a temporary name of seven more bytes, which
    // the longest names leave no room for.
    if (name.toUtf8().size() + 7 > 255)
        return 0;
    QFile file(state.BlankPath);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), detail);
    const QByteArray first = file.readAll();
    file.close();
    FUZZ_CHECK(saveBlank(state, title, state.BlankText, prompts), detail);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == first,
               detail + u": a second save changed the file"_s);
    return 0;
}
