#include "lms/giftwriter.h"
#include "pictures/embeddedpictures.h"
#include "support/corefixture.h"
#include "support/fixtures.h"
#include "support/picturefiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

const QString ReportStart = u"Картинки не вложены в страницу:\r\n"_s;
const QString Outside = u"файл вне папки заготовки"_s;
const QString Missing = u"нет такого файла"_s;
const QString NotPicture = u"не картинка PNG, JPEG, GIF, WebP или SVG"_s;
const QString TooLarge = u"файл больше 2 МБ"_s;
const QString PictureRule = u"img { max-width: 100%; height: auto }"_s;

// 2 MiB, as «файл больше 2 МБ» says: written out, not taken from
// MaxPictureBytes, so that a bound changed by mistake fails here.
constexpr qint64 TwoMiB = 2'097'152;

// The GIF of 1987, which has no extensions: pic.gif less its graphic
// control block, 5 × 4 as well.
const QByteArray Gif87a =
    QByteArray::fromBase64("R0lGODdhBQAEAPAAACCgQAAAACwAAAAABQAEAAACBISPmQUAOw==");

QByteArray riffChunk(const QByteArray& id, const QByteArray& body)
{
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(body.size()), size.data());
    return id + size + body;
}

// RIFF files of other forms than WebP: a WAV of four silent samples, and
// an AVI's header.
const QByteArray Wav = riffChunk(
    "RIFF", "WAVE" + riffChunk("fmt ", QByteArray::fromHex("01000100401f0000401f000001000800")) +
                riffChunk("data", "\x80\x80\x80\x80"));
const QByteArray Avi =
    riffChunk("RIFF", "AVI " + riffChunk("LIST", "hdrl" + riffChunk("avih", QByteArray(56, '\0'))));

// A real PNG that only a page reaching out of the blank's folder could hold.
const QByteArray SecretPicture = pictureFile(u"image/png"_s).bytes + "SECRET-OUTSIDE-THE-FOLDER";

bool onWindows()
{
    return QSysInfo::productType() == u"windows"_s;
}

QString dataUri(const QString& mediaType, const QByteArray& bytes)
{
    return u"data:"_s + mediaType + u";base64,"_s + QString::fromLatin1(bytes.toBase64());
}

// What each file in the working folder holds, told apart from its name.
QHash<QString, QString> mediaTypes()
{
    QHash<QString, QString> types;
    for (const PictureFile& file : pictureFiles())
        types.insert(file.name, file.mediaType);
    types.insert(u"моя карта.png"_s, u"image/png"_s);
    types.insert(u"a&b.png"_s, u"image/gif"_s);
    types.insert(u"sub/leaf.gif"_s, u"image/gif"_s);
    types.insert(u"old.gif"_s, u"image/gif"_s);
    types.insert(u"bound.png"_s, u"image/png"_s);
    types.insert(u"photo.jpg"_s, u"image/png"_s);
    types.insert(u"drawing"_s, u"image/svg+xml"_s);
    return types;
}

// A PNG signature padded to the given size: a picture by its content.
QByteArray pngOfSize(qint64 size)
{
    QByteArray bytes = pictureFile(u"image/png"_s).bytes;
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

} // namespace

// Each case generates a page of two questions from a blank one line of which
// (the first question, mostly) holds the markup, in a working folder that
// sits beside a secret picture: every picture file there, a sub-folder, a
// text file, an HTML file and sound and video named as pictures, and
// pictures at and past the bound.
class TestEmbeddedPictures : public CoreFixture {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void pagesCarryTheirPictures_data();
    void pagesCarryTheirPictures();
    void twoQuestionsOnePicture();
    void ruleForPicturesOnlyInPagesWithPictures();

private:
    QString generated(const QStringList& lines);
    QString withFolders(QString text) const;
    QByteArray fileBytes(const QString& name) const { return readBytes(path(name)); }

    std::optional<QTemporaryDir> outside_;
};

void TestEmbeddedPictures::init()
{
    outside_.emplace();
    QVERIFY(outside_->isValid());
    writeBytes(outside_->filePath(u"secret.png"_s), SecretPicture);
    QVERIFY(startFresh(outside_->filePath(u"blank-XXXXXX"_s)));
    for (const PictureFile& file : pictureFiles())
        writeBytes(path(file.name), file.bytes);
    writeBytes(path(u"моя карта.png"_s), pictureFile(u"image/png"_s).bytes);
    writeBytes(path(u"a&b.png"_s), pictureFile(u"image/gif"_s).bytes);
    QVERIFY(QDir(folder_->path()).mkdir(u"sub"_s));
    writeBytes(path(u"sub/leaf.gif"_s), pictureFile(u"image/gif"_s).bytes);
    writeBytes(path(u"photo.jpg"_s), pictureFile(u"image/png"_s).bytes);
    writeBytes(path(u"drawing"_s), "<?xml version=\"1.0\"?>\n<!-- a drawing -->\n"
                                   "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                                   "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n" +
                                       svgPicture(7, 6).sliced(svgPicture(7, 6).indexOf("<svg")));
    writeBytes(path(u"plain.svg"_s), "<svg width=\"7\" height=\"6\"></svg>\n");
    writeBytes(path(u"text.png"_s), "just some text, not a picture\r\n");
    writeBytes(path(u"page.svg"_s), "<html><body>not a drawing</body></html>\r\n");
    writeBytes(path(u"old.gif"_s), Gif87a);
    writeBytes(path(u"sound.webp"_s), Wav);
    writeBytes(path(u"film.webp"_s), Avi);
    writeBytes(path(u"bound.png"_s), pngOfSize(TwoMiB));
    writeBytes(path(u"big.png"_s), pngOfSize(TwoMiB + 1));
    if (!onWindows()) {
        // Windows makes shortcuts here, not links; its rows say so.
        QVERIFY(QFile::link(outside_->filePath(u"secret.png"_s), path(u"link.png"_s)));
        QVERIFY(QFile::link(outside_->path(), path(u"linked"_s)));
        QVERIFY(QFile::link(path(u"pic.png"_s), path(u"sub/inside.png"_s)));
    }
}

QString TestEmbeddedPictures::generated(const QStringList& lines)
{
    prompts_.queueText(u"2"_s);
    prompts_.queueYesNo(false);
    generate(u"Картинки"_s, crlfText(lines));
    return pageAsShown(fileBytes(u"Картинки.htm"_s));
}

// The folders of this run in the place of their names in a row.
QString TestEmbeddedPictures::withFolders(QString text) const
{
    const QString outside = outside_->path() + u'/';
    const QString fileUrl = u"file://"_s + (onWindows() ? u"/"_s : QString()) + outside;
    return text.replace(u"{native outside}"_s, QDir::toNativeSeparators(outside))
        .replace(u"{outside}"_s, outside)
        .replace(u"{native folder}"_s, QDir::toNativeSeparators(path({})))
        .replace(u"{file: outside}"_s, fileUrl);
}

void TestEmbeddedPictures::pagesCarryTheirPictures_data()
{
    QTest::addColumn<QString>("markup");
    // The blank's line that holds it: 0 the first question, 1 to 3 its answers, 4 to 7 the
    // second's.
    QTest::addColumn<int>("line");
    // The markup as the page must hold it, %1 standing for the taken file's data: URI.
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("reported"); // the file as the report names it

    for (const PictureFile& file : pictureFiles()) {
        QTest::addRow("%s", qPrintable(file.mediaType))
            << u"Что на <img src=\""_s + file.name + u"\" alt=\"Картинка\">?"_s << 0
            << u"Что на <img src=\"%1\" alt=\"Картинка\">?"_s << file.name << QString()
            << QString();
    }
    QTest::newRow("in an answer") << u"<img src=\"pic.png\">"_s << 1 << u"<img src=\"%1\">"_s
                                  << u"pic.png"_s << QString() << QString();
    QTest::newRow("in the second answer")
        << u"<img src=\"pic.jpg\">"_s << 2 << u"<img src=\"%1\">"_s << u"pic.jpg"_s << QString()
        << QString();
    QTest::newRow("in the third answer") << u"<img src=\"pic.gif\">"_s << 3 << u"<img src=\"%1\">"_s
                                         << u"pic.gif"_s << QString() << QString();
    QTest::newRow("in the last question's third answer")
        << u"<img src=\"pic.webp\">"_s << 7 << u"<img src=\"%1\">"_s << u"pic.webp"_s << QString()
        << QString();
    QTest::newRow("GIF87a") << u"<img src=\"old.gif\">"_s << 0 << u"<img src=\"%1\">"_s
                            << u"old.gif"_s << QString() << QString();
    QTest::newRow("upper case, single quotes, > in a value")
        << u"<IMG ALT='a > b' SRC='pic.gif' WIDTH=10>"_s << 0
        << u"<IMG ALT='a > b' SRC='%1' WIDTH=10>"_s << u"pic.gif"_s << QString() << QString();
    QTest::newRow("unquoted, closed with a slash")
        << u"<img src=pic.png />"_s << 0 << u"<img src=\"%1\" />"_s << u"pic.png"_s << QString()
        << QString();
    QTest::newRow("spaces around =, tab before src")
        << u"<img alt=x\tsrc = \"pic.png\" style=\"width: 5em\">"_s << 0
        << u"<img alt=x\tsrc = \"%1\" style=\"width: 5em\">"_s << u"pic.png"_s << QString()
        << QString();
    QTest::newRow("Cyrillic name with a space")
        << u"<img src=\"моя карта.png\">"_s << 0 << u"<img src=\"%1\">"_s << u"моя карта.png"_s
        << QString() << QString();
    QTest::newRow("percent escapes")
        << u"<img src=\"%D0%BC%D0%BE%D1%8F%20%D0%BA%D0%B0%D1%80%D1%82%D0%B0.png\">"_s << 0
        << u"<img src=\"%1\">"_s << u"моя карта.png"_s << QString() << QString();
    QTest::newRow("&amp; in src") << u"<img src=\"a&amp;b.png\">"_s << 0 << u"<img src=\"%1\">"_s
                                  << u"a&b.png"_s << QString() << QString();
    QTest::newRow("numeric references in src")
        << u"<img src=\"&#112;i&#x63;.png\">"_s << 0 << u"<img src=\"%1\">"_s << u"pic.png"_s
        << QString() << QString();
    QTest::newRow("spaces around the address")
        << u"<img src=\"  pic.png \">"_s << 0 << u"<img src=\"%1\">"_s << u"pic.png"_s << QString()
        << QString();
    QTest::newRow("sub-folder") << u"<img src=\"sub/leaf.gif\">"_s << 0 << u"<img src=\"%1\">"_s
                                << u"sub/leaf.gif"_s << QString() << QString();
    QTest::newRow("backslash") << u"<img src=\"sub\\leaf.gif\">"_s << 0 << u"<img src=\"%1\">"_s
                               << u"sub/leaf.gif"_s << QString() << QString();
    QTest::newRow("dots that stay inside")
        << u"<img src=\"./sub/../pic.png\">"_s << 0 << u"<img src=\"%1\">"_s << u"pic.png"_s
        << QString() << QString();
    QTest::newRow("fragment and query")
        << u"<img src=\"pic.svg#top\">"_s << 0 << u"<img src=\"%1\">"_s << u"pic.svg"_s << QString()
        << QString();
    QTest::newRow("the first src counts")
        << u"<img src=\"pic.png\" src=\"pic.gif\">"_s << 0 << u"<img src=\"%1\" src=\"pic.gif\">"_s
        << u"pic.png"_s << QString() << QString();
    QTest::newRow("data-src is not src")
        << u"<img data-src=\"pic.png\" src=\"pic.gif\">"_s << 0
        << u"<img data-src=\"pic.png\" src=\"%1\">"_s << u"pic.gif"_s << QString() << QString();
    QTest::newRow("a PNG named .jpg") << u"<img src=\"photo.jpg\">"_s << 0 << u"<img src=\"%1\">"_s
                                      << u"photo.jpg"_s << QString() << QString();
    QTest::newRow("SVG with a doctype, no extension")
        << u"<img src=\"drawing\">"_s << 0 << u"<img src=\"%1\">"_s << u"drawing"_s << QString()
        << QString();
    QTest::newRow("at the bound") << u"<img src=\"bound.png\">"_s << 0 << u"<img src=\"%1\">"_s
                                  << u"bound.png"_s << QString() << QString();

    // Left as written and not reported: nothing local to take.
    const QStringList untouched{
        u"<img src=\"http://example.org/map.png\">"_s,
        u"<img src=\"HTTPS://example.org/map.png\">"_s,
        u"<img src=\"data:image/png;base64,iVBORw0KGgo=\">"_s,
        u"<img alt=\"no address\">"_s,
        u"<img src=\"\">"_s,
        u"<imgx src=\"pic.png\"> <b src=\"pic.png\">"_s,
        u"src=\"pic.png\" as text"_s,
    };
    for (const QString& markup : untouched)
        QTest::addRow("left: %s", qPrintable(markup))
            << markup << 0 << markup << QString() << QString() << QString();

    // Left as written and reported.
    const auto refused = [](const char* name, const QString& src, const QString& reason) {
        QTest::newRow(name) << u"<img src=\""_s + src + u"\" alt=\"x\">"_s << 0
                            << u"<img src=\""_s + src + u"\" alt=\"x\">"_s << QString() << reason
                            << src;
    };
    refused("parent folder", u"../secret.png"_s, Outside);
    refused("parent folder by backslash", u"..\\secret.png"_s, Outside);
    refused("out through a sub-folder", u"sub/../../secret.png"_s, Outside);
    refused("percent-escaped dots", u"%2E%2E/secret.png"_s, Outside);
    refused("absolute path", u"{native outside}secret.png"_s, Outside);
    refused("absolute path of a file inside", u"{native folder}pic.png"_s, Outside);
    refused("absolute path with slashes", u"{outside}secret.png"_s, Outside);
    refused("file: URL", u"{file: outside}secret.png"_s, Outside);
    refused("drive letter", u"C:\\secret.png"_s, Outside);
    refused("drive-relative", u"c:secret.png"_s, Outside);
    refused("root of the drive", u"\\secret.png"_s, Outside);
    refused("UNC path", u"\\\\server\\share\\secret.png"_s, Outside);
    refused("UNC path with slashes", u"//server/share/secret.png"_s, Outside);
    refused("device path", u"\\\\?\\C:\\secret.png"_s, Outside);
    if (!onWindows()) {
        refused("link pointing outside", u"link.png"_s, Outside);
        refused("linked folder pointing outside", u"linked/secret.png"_s, Outside);
        QTest::newRow("link inside the folder")
            << u"<img src=\"sub/inside.png\">"_s << 0 << u"<img src=\"%1\">"_s << u"pic.png"_s
            << QString() << QString();
    }
    // Names differ in case alone only where the system tells them apart.
    if (onWindows()) {
        QTest::newRow("name in other case")
            << u"<img src=\"PIC.PNG\">"_s << 0 << u"<img src=\"%1\">"_s << u"pic.png"_s << QString()
            << QString();
    } else {
        refused("name in other case", u"PIC.PNG"_s, Missing);
    }
    refused("text named .png", u"text.png"_s, NotPicture);
    refused("HTML named .svg", u"page.svg"_s, NotPicture);
    refused("SVG outside its namespace", u"plain.svg"_s, NotPicture);
    refused("WAV named .webp", u"sound.webp"_s, NotPicture);
    refused("AVI named .webp", u"film.webp"_s, NotPicture);
    refused("missing file", u"nothere.png"_s, Missing);
    refused("folder", u"sub"_s, Missing);
    refused("past the bound", u"big.png"_s, TooLarge);
    QTest::newRow("references decoded in the report")
        << u"<img src='text.png?a=1&amp;b=2'>"_s << 0 << u"<img src='text.png?a=1&amp;b=2'>"_s
        << QString() << NotPicture << u"text.png?a=1&b=2"_s;
}

void TestEmbeddedPictures::pagesCarryTheirPictures()
{
    QFETCH(QString, markup);
    QFETCH(int, line);
    QFETCH(QString, written);
    QFETCH(QString, taken);
    QFETCH(QString, reason);
    QFETCH(QString, reported);
    markup = withFolders(markup);
    written = withFolders(written);
    reported = withFolders(reported);
    QStringList lines = blankLines(2);
    lines[line] = markup;
    const QString page = generated(lines);

    if (!taken.isEmpty())
        written = written.arg(dataUri(mediaTypes().value(taken), fileBytes(taken)));
    QVERIFY2(page.contains(written), qPrintable(written.left(200)));
    // The questions for the bank carry what the page carries.
    const QString gift = QString::fromUtf8(fileBytes(u"Картинки.gift.txt"_s));
    QVERIFY2(gift.contains(giftEscaped(written)), qPrintable(giftEscaped(written).left(200)));
    QCOMPARE(state_.Items[line + 1], markup);

    const QList<ScriptedPrompts::Shown>& shown = prompts_.shown();
    if (reason.isEmpty()) {
        QCOMPARE(shown.size(), 2);
    } else {
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[1].kind, ScriptedPrompts::Shown::Kind::Message);
        QCOMPARE(shown[1].caption, u"Error"_s);
        QCOMPARE(shown[1].icon, Prompts::Icon::Information);
        QCOMPARE(shown[1].text, ReportStart + u"Вопрос 1: "_s + reported + u": "_s + reason);
    }
    QCOMPARE(shown.last().text, u"Просматривать будем?"_s);

    const QByteArray bytes = fileBytes(u"Картинки.htm"_s);
    QVERIFY(!bytes.contains("SECRET"));
    QVERIFY(!bytes.contains(SecretPicture.toBase64().right(32)));
    QVERIFY(page.count(u"data:image/"_s) <= 1 + (markup.contains(u"data:"_s) ? 1 : 0));
}

// Each question shows the picture, read once, in the page and in the
// questions for the bank; a file that cannot be taken is named once for each
// question that uses it, not once for each file.
void TestEmbeddedPictures::twoQuestionsOnePicture()
{
    QStringList lines = blankLines(2);
    lines[0] = u"<img src=\"pic.png\"> <img src=\"nothere.png\">"_s;
    lines[3] = u"<img src=\"nothere.png\">"_s;
    lines[4] = u"<img src=pic.png> <img src=\"nothere.png\"> <img src='nothere.png'>"_s;
    const QString page = generated(lines);
    const QString uri = dataUri(u"image/png"_s, fileBytes(u"pic.png"_s));
    QCOMPARE(page.count(uri), 2);
    QCOMPARE(QString::fromUtf8(fileBytes(u"Картинки.gift.txt"_s)).count(giftEscaped(uri)), 2);
    QVERIFY(page.contains(u"<img src=\""_s + uri + u"\"> <img src=\"nothere.png\">"_s));
    QVERIFY(page.contains(u"<img src=\""_s + uri +
                          u"\"> <img src=\"nothere.png\"> <img src='nothere.png'>"_s));
    QCOMPARE(prompts_.shown().size(), 3);
    QCOMPARE(prompts_.shown()[1].text, ReportStart + u"Вопрос 1: nothere.png: "_s + Missing +
                                           u"\r\nВопрос 2: nothere.png: "_s + Missing);
}

// The rule changes how pictures fit a phone and a sheet, so a page without
// one stays byte for byte what it was.
void TestEmbeddedPictures::ruleForPicturesOnlyInPagesWithPictures()
{
    QStringList lines = blankLines(2);
    lines[6] = u"<IMG SRC=\"http://example.org/map.png\">"_s;
    QVERIFY(generated(lines).contains(PictureRule));

    QVERIFY(startFresh());
    lines[6] = u"<imgx src=\"pic.png\">"_s;
    QVERIFY(!generated(lines).contains(u"img {"_s));
}

QTEST_GUILESS_MAIN(TestEmbeddedPictures)
#include "tst_embeddedpictures.moc"
