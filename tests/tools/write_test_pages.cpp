// Writes one.htm, three.htm and ten.htm into the given folder with the real
// page writer: question n reads "Вопрос n", its right answer "Правильный ответ
// n", and the answer orders cycle through all three arrangements; beside each
// goes its page without a key, "one (контрольная).htm" and so on. Given the
// examples folder as well, it also writes example1.htm, example2.htm, ... from
// the example blanks in name order, each loaded and parsed as the program does
// and with the pictures of its folder taken in.
// pictures.htm has a picture of each format in its questions and answers,
// taken from a blank's folder of its own that is gone when the page is read;
// pictures-package.htm is the page inside its SCORM package.
// Each of these and of the markup pages below gets its variants document
// "<name> (варианты).htm", as a generation writes it.
// Two pages come from blanks of two questions with markup: hostile.htm carries
// active content in its title, questions and answers, each piece setting a
// marker "hacked..." on the top window if it ever runs, and hostile-unguarded.htm
// is the same page less its security policy, where each piece does (so too
// for their variants documents); teacher.htm carries pictures, styles, links
// and frames. Beside them go the files these
// pages load (marker.htm, frame.htm, picture.png); the LMS host of the browser
// tests serves the folder as /page/.

#include "blank/blankfile.h"
#include "blank/blankparser.h"
#include "blank/module1.h"
#include "generate/keylesspagefile.h"
#include "generate/packagefile.h"
#include "generate/pagefile.h"
#include "generate/variantsfile.h"
#include "page/pagewriter.h"
#include "page/variantsdocument.h"
#include "pictures/embeddedpictures.h"
#include "support/fixtures.h"
#include "support/forcedsource.h"
#include "support/picturefiles.h"
#include "support/scriptedprompts.h"
#include "support/zipentries.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A page, its page without a key and its variants document, as one
// generation writes them.
struct WrittenTest {
    QByteArray page;
    QByteArray keyless;
    QByteArray variants;
};

// The same draws for every page, so that each is written alike every time;
// the variants' seed is the draw after the answer orders, as at generation.
WrittenTest testWithFixedDraws(Module1& state, const ItemTexts& items)
{
    ForcedSource draws({0.10, 0.50, 0.90, 0.60, 0.20});
    const ArrangedTest test = arrangeTest(state, draws, items);
    return {renderPage(test), renderPage(test, PageKind::Keyless),
            renderVariants(test, drawVariantsSeed(draws))};
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    const FileWrite written = writeFileAtomically(path, bytes);
    if (!written.ok)
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(written.error));
    return written.ok;
}

bool writeWithFixedDraws(Module1& state, const ItemTexts& items)
{
    const WrittenTest written = testWithFixedDraws(state, items);
    return writeFile(pagePath(state), written.page) &&
           writeFile(keylessPagePath(state), written.keyless) &&
           writeFile(variantsPath(state), written.variants);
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
    return writeWithFixedDraws(state, state.Items);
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
    state.TestTitle = *boxes.title;
    state.PageName = name;
    state.QuestionCount =
        static_cast<qint16>(qMin<int>(state.LineCount / 4, Module1::MaxQuestions));
    // Pictures come from the blank's folder, as at generation.
    const PagePictures pictures = takePictures(state);
    if (!pictures.refused.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(refusedPicturesText(pictures.refused)));
        return false;
    }
    state.WorkFolder = folder + u'/';
    return writeWithFixedDraws(state, pictures.items);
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

// Each raster picture is drawn large, so that the printed questions fill
// several sheets; the second ends just above the foot of the first A4 sheet,
// so only keeping each question whole takes its answers along to the next.
// The alt text names the picture's natural size.
const QStringList PictureBlank{
    u"Вопрос 1 <img src=\"pic.png\" alt=\"png 3x2\" width=\"480\" height=\"320\">"_s,
    u"Правильный ответ 1"_s,
    u"Неверный ответ 1-1"_s,
    u"Неверный ответ 1-2"_s,
    u"Вопрос 2 <IMG SRC='pic.jpg' ALT='jpeg 4x3' WIDTH=400 HEIGHT=300>"_s,
    u"Правильный ответ 2"_s,
    u"Неверный ответ 2-1"_s,
    u"Неверный ответ 2-2"_s,
    u"Вопрос 3 <img src=sub/pic.gif alt=\"gif 5x4\" width=480 height=384>"_s,
    u"Правильный ответ 3"_s,
    u"Неверный ответ 3-1"_s,
    u"Неверный ответ 3-2"_s,
    u"Вопрос 4 <img alt=\"webp 6x5\" src=\"pic&#46;webp\" width=\"480\" height=\"400\">"_s,
    u"Правильный ответ 4"_s,
    u"Неверный ответ 4-1"_s,
    u"Неверный ответ 4-2"_s,
    u"Вопрос 5 <img src=\"wide.svg\" alt=\"svg 900x300\">"_s,
    u"Правильный ответ 5 <img src=\"pic.svg\" alt=\"svg 7x6\">"_s,
    u"Неверный ответ 5-1"_s,
    u"Неверный ответ 5-2"_s,
};

bool writePictureFiles(const QString& blankFolder)
{
    if (!QDir(blankFolder).mkdir(u"sub"_s))
        return false;
    for (const PictureFile& file : pictureFiles()) {
        const bool inSub = file.mediaType == u"image/gif"_s;
        writeBytes(blankFolder + (inSub ? u"/sub/"_s : u"/"_s) + file.name, file.bytes);
    }
    writeBytes(blankFolder + u"/wide.svg"_s, svgPicture(900, 300));
    return true;
}

bool writePicturePages(const QString& folder)
{
    const QTemporaryDir blankFolder;
    if (!blankFolder.isValid() || !writePictureFiles(blankFolder.path()))
        return false;
    Module1 state;
    startUp(state, blankFolder.path());
    for (int i = 0; i < PictureBlank.size(); ++i)
        state.Items[i + 1] = PictureBlank[i];
    state.LineCount = static_cast<qint16>(PictureBlank.size());
    state.QuestionCount = static_cast<qint16>(PictureBlank.size() / 4);
    state.TestTitle = u"Картинки"_s;
    state.PageName = u"pictures"_s;
    const PagePictures pictures = takePictures(state);
    if (!pictures.refused.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(refusedPicturesText(pictures.refused)));
        return false;
    }
    const WrittenTest written = testWithFixedDraws(state, pictures.items);
    const QByteArray& page = written.page;
    const FileWrite packaged = WritePackage(state, page);
    if (!packaged.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(packaged.error));
        return false;
    }
    return writeFile(folder + u"/pictures.htm"_s, page) &&
           writeFile(folder + u"/pictures"_s + VariantsFileSuffix, written.variants) &&
           writeFile(folder + u"/pictures-package.htm"_s,
                     zipEntries(packagePath(state)).value(u"index.htm"_s));
}

// Active content in every place a blank puts text: what each piece would do
// is set a marker on the top window, which a test reads. The links and the
// form need a click; the rest runs by itself where nothing stops it. The
// object and the embed name their file from the root, as the <base> would
// move a relative name where an engine resolves it late.
const QString HostileTitle =
    u"</title><script>top.hackedTitleScript=1</script><img src=x onerror=top.hackedTitleImage=1>"_s;
const QStringList HostileBlank = {
    u"<script>top.hackedScript=1</script><IMG SRC=x ONERROR=top.hackedUpperCase=1>"
    u"<img src=x OnErRoR=top.hackedMixedCase=1><body onload=top.hackedBodyOnload=1>"_s,
    u"<a id=javascriptLink href=\"javascript:top.hackedLink=1\">ссылка</a>"_s,
    u"<svg onload=top.hackedSvgOnload=1></svg><svg><script>top.hackedSvgScript=1</script></svg>"_s,
    u"<object data=\"/page/marker.htm?Object\" type=\"text/html\"></object>"
    u"<embed src=\"/page/marker.htm?Embed\" type=\"text/html\">"_s,
    u"<iframe srcdoc=\"<script>top.hackedSrcdoc=1</script>\"></iframe>"
    u"<iframe src=\"javascript:top.hackedFrameUrl=1\"></iframe><base href=\"/elsewhere/\">"_s,
    u"<<script>top.hackedDoubledBracket=1</script><img/src=\"x\"/onerror=top.hackedSlashes=1>"_s,
    u"<a id=entityLink href=\"jav&#x09;ascript:top.hackedEntityLink=1\">x</a>"
    u"<math><mtext><img src=x onerror=top.hackedMath=1></mtext></math>"_s,
    u"<form action=\"javascript:top.hackedForm=1\"><form action=\"x\">"
    u"<button id=formSubmit>go</button></form>"
    u"<script src=\"data:text/javascript,top.hackedScriptSource=1\"></script>"
    u"<details open ontoggle=top.hackedToggle=1><summary>s</summary></details>"_s,
};

// Two pictures of 4 x 4 pixels, one to go into the page, one beside it.
const QString RedSquare =
    u"iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEElEQVR4nGM4wcAARwzEcQBRwwyB7RhOggAAAABJRU5ErkJggg=="_s;
const QByteArray BlueSquare = "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEElEQVR4nGNgYDiBhIji"
                              "AAA4wwyBGwNoGQAAAABJRU5ErkJggg==";

// What teachers put into questions on purpose; nothing of it is a script.
const QString TeacherTitle = u"<i>Физика</i> 7<sup>Б</sup>"_s;
const QStringList TeacherBlank = {
    u"<b>S</b> <img id=dataPicture alt=\"\" src=\"data:image/png;base64,"_s + RedSquare +
        u"\"> <img id=filePicture alt=\"\" src=\"picture.png\">"_s,
    u"<span id=styled style=\"color: #800000\">πr<sup>2</sup></span>"_s,
    u"<a id=teacherLink href=\"frame.htm\">2πr</a>"_s,
    u"<u>πd</u><br><font id=fontColour color=\"#0000FF\" size=\"4\">?</font>"_s,
    u"<iframe id=srcdocFrame srcdoc=\"<p id=inner>Рамка</p>\" width=\"200\" height=\"40\"></iframe>"
    u" <iframe id=fileFrame src=\"frame.htm\" width=\"200\" height=\"40\"></iframe> H<sub>2</sub>O"_s,
    u"<style>#styledBlock { color: rgb(0, 128, 0) }</style><i id=styledBlock>x</i>"_s,
    u"x<sup>2</sup>"_s,
    u"&lt;&amp;"_s,
};

const QByteArray Marker = "<!DOCTYPE html><title>marker</title>\n"
                          "<script>top[\"hacked\" + location.search.slice(1)] = 1</script>\n";
const QByteArray Frame = "<!DOCTYPE html><title>frame</title><p id=inner>frame</p>\n";

bool writeMarkupPage(const QString& folder, const QString& name, const QString& title,
                     const QStringList& lines)
{
    Module1 state;
    startUp(state, folder);
    for (int i = 0; i < lines.size(); ++i)
        state.Items[i + 1] = lines[i];
    state.LineCount = static_cast<qint16>(lines.size());
    state.QuestionCount = static_cast<qint16>(lines.size() / 4);
    state.TestTitle = title;
    state.PageName = name;
    return writeWithFixedDraws(state, state.Items);
}

// A hostile file less the line that names the policy: the page, and its
// variants document as "hostile-unguarded (варианты).htm".
bool writeUnguardedCopy(const QString& folder, const QString& ending)
{
    QByteArray page = readBytes(folder + u"/hostile"_s + ending);
    const qsizetype from = page.indexOf("<meta http-equiv=\"Content-Security-Policy\"");
    if (from < 0)
        return false;
    page.remove(from, page.indexOf('\n', from) + 1 - from);
    return writeFile(folder + u"/hostile-unguarded"_s + ending, page);
}

bool writeMarkupPages(const QString& folder)
{
    return writeMarkupPage(folder, u"hostile"_s, HostileTitle, HostileBlank) &&
           writeUnguardedCopy(folder, u".htm"_s) &&
           writeUnguardedCopy(folder, VariantsFileSuffix) &&
           writeMarkupPage(folder, u"teacher"_s, TeacherTitle, TeacherBlank) &&
           writeFile(folder + u"/marker.htm"_s, Marker) &&
           writeFile(folder + u"/frame.htm"_s, Frame) &&
           writeFile(folder + u"/picture.png"_s, QByteArray::fromBase64(BlueSquare));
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
                    writePage(folder, QStringLiteral("ten"), 10) && writePicturePages(folder) &&
                    writeMarkupPages(folder) &&
                    (argc < 3 || writeExamplePages(
                                     folder, QDir(QString::fromLocal8Bit(argv[2])).absolutePath()));
    return ok ? 0 : 1;
}
