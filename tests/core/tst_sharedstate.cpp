/*
 * Checks how startUp prepares a Module1 and how a file name is judged, repaired and shortened.
 * isUsableFileName decides, proposedFileName gives a replacement that passes that decision unless
 * the name is empty, and fitsNameLimit with cutToNameLimit deals with length apart from the
 * characters. The name table holds exact pairs of input and repair, and proposalIsUsable then
 * tries thousands of combined names against the rule that links the first two functions. Length is
 * measured differently on Windows and elsewhere, so those expected values are built from constants
 * chosen per system.
 */
#include "blank/filename.h"
#include "blank/module1.h"

#include <QDir>
#include <QTest>

class TestSharedState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startUpSetsWorkFolderAndCount_data();
    void startUpSetsWorkFolderAndCount();
    void startUpTouchesNothingElse();
    void usableFileNames_data();
    void usableFileNames();
    void proposalIsUsable_data();
    void proposalIsUsable();
    void nameLimit_data();
    void nameLimit();
};

namespace {

// Every name made of one piece from each list, in order.
QStringList combined(const QList<QStringList>& pieces)
{
    // Starts from one empty name, not from an empty list: each round extends the names it finds
    // and would have nothing to extend.
    QStringList names{QString()};
    for (const QStringList& choices : pieces) {
        QStringList longer;
        for (const QString& start : names) {
            // The sizes multiply, so lists of 2 and 3 pieces give 6 names. A list without pieces
            // would leave no names at all, which is why an optional piece is given as an empty
            // string.
            for (const QString& piece : choices)
                longer << start + piece;
        }
        names = longer;
    }
    return names;
}

} // namespace

void TestSharedState::startUpSetsWorkFolderAndCount_data()
{
    QTest::addColumn<QString>("currentDirectory");
    QTest::addColumn<QString>("workFolder");
    // A separator is added only where the folder does not end in one, so a file name can be
    // appended to WorkFolder directly.
    QTest::newRow("folder") << QStringLiteral("/home/teacher") << QStringLiteral("/home/teacher/");
    QTest::newRow("root keeps one separator") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("already ends in separator")
        << QStringLiteral("/home/teacher/") << QStringLiteral("/home/teacher/");
    QTest::newRow("cyrillic folder")
        << QStringLiteral("/home/Учитель/Тесты") << QStringLiteral("/home/Учитель/Тесты/");
}

void TestSharedState::startUpSetsWorkFolderAndCount()
{
    QFETCH(QString, currentDirectory);
    QFETCH(QString, workFolder);
    Module1 state;
    // Set to something other than 10 first, to show that startUp assigns the count and does not
    // merely leave an initial value.
    state.QuestionCount = 3;
    startUp(state, currentDirectory);
    QCOMPARE(state.WorkFolder, workFolder);
    // QCOMPARE wants both sides of one type, hence the qint16 around the literal.
    QCOMPARE(state.QuestionCount, qint16(10));
}

void TestSharedState::startUpTouchesNothingElse()
{
    Module1 state;
    // The real current folder differs from machine to machine, so only its ending can be checked.
    startUp(state, QDir::currentPath());
    QVERIFY(state.WorkFolder.endsWith(u'/'));
    QVERIFY(!state.WorkFolder.endsWith(QStringLiteral("//")) || state.WorkFolder == u"/");
    // Holds only if Module1 starts out empty and startUp leaves these fields alone, so a new
    // default value would fail here too.
    QVERIFY(state.TestTitle.isEmpty());
    QVERIFY(state.PageName.isEmpty());
    QVERIFY(state.BlankPath.isEmpty());
    QVERIFY(state.BlankText.isEmpty());
    QVERIFY(state.AnswerKey.isEmpty());
    QCOMPARE(state.LineCount, qint16(0));
    for (const QString& item : state.Items)
        QVERIFY(item.isEmpty());
}

void TestSharedState::usableFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    // The exact repair. For a usable name it equals the name, because a good name must come back
    // unchanged.
    QTest::addColumn<QString>("proposed");
    QTest::newRow("plain") << QStringLiteral("Физика 7 класс") << true
                           << QStringLiteral("Физика 7 класс");
    QTest::newRow("leading dash") << QStringLiteral("-тест") << true << QStringLiteral("-тест");
    QTest::newRow("emoji") << QStringLiteral("Тест 😀") << true << QStringLiteral("Тест 😀");
    // An empty name has nothing to replace, so its proposal is empty as well and still not usable.
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("dot") << QStringLiteral(".") << false << QStringLiteral("-");
    QTest::newRow("dot dot") << QStringLiteral("..") << false << QStringLiteral("--");
    QTest::newRow("three dots") << QStringLiteral("...") << false << QStringLiteral("---");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << false << QStringLiteral("a-b");
    // Only the separators are replaced: the dots stay because none of them ends the name.
    QTest::newRow("slash") << QStringLiteral("../../etc/x") << false
                           << QStringLiteral("..-..-etc-x");
    QTest::newRow("colon") << QStringLiteral("a:b") << false << QStringLiteral("a-b");
    QTest::newRow("star") << QStringLiteral("a*b") << false << QStringLiteral("a-b");
    QTest::newRow("question") << QStringLiteral("Что?") << false << QStringLiteral("Что-");
    QTest::newRow("quote") << QStringLiteral("\"a\"") << false << QStringLiteral("-a-");
    QTest::newRow("angles") << QStringLiteral("<b>") << false << QStringLiteral("-b-");
    QTest::newRow("pipe") << QStringLiteral("a|b") << false << QStringLiteral("a-b");
    QTest::newRow("tab") << QStringLiteral("a\tb") << false << QStringLiteral("a-b");
    QTest::newRow("newline") << QStringLiteral("a\nb") << false << QStringLiteral("a-b");
    // The null character is joined in as a QChar; QString keeps its own length, so the text goes
    // on after it.
    QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false
                         << QStringLiteral("a-b");
    QTest::newRow("C1 control") << QString(QStringLiteral("a") + QChar(0x85)) << false
                                << QStringLiteral("a-");

    // Windows drops trailing dots and spaces, so the file would be named otherwise.
    QTest::newRow("trailing space")
        << QStringLiteral("Физика ") << false << QStringLiteral("Физика-");
    QTest::newRow("trailing dot") << QStringLiteral("Физика.") << false
                                  << QStringLiteral("Физика-");
    // The whole run at the end is replaced, one dash per character: dot, space, dot, space give
    // four dashes.
    QTest::newRow("trailing dots and spaces")
        << QStringLiteral("Итог. . ") << false << QStringLiteral("Итог----");
    QTest::newRow("spaces only") << QStringLiteral("   ") << false << QStringLiteral("---");
    QTest::newRow("forbidden then trailing dot")
        << QStringLiteral("Что?.") << false << QStringLiteral("Что--");
    QTest::newRow("dots and spaces inside")
        << QStringLiteral(" a. b.c") << true << QStringLiteral(" a. b.c");
    // The part before the first dot is empty here, so con is an extension and no device.
    QTest::newRow("leading dot") << QStringLiteral(".con") << true << QStringLiteral(".con");

    // Device names that Windows reserves, judged by the part before the first dot.
    QTest::newRow("CON") << QStringLiteral("CON") << false << QStringLiteral("CON-");
    QTest::newRow("prn lower case") << QStringLiteral("prn") << false << QStringLiteral("prn-");
    QTest::newRow("Aux mixed case") << QStringLiteral("Aux") << false << QStringLiteral("Aux-");
    // The dash goes to the end of the part before the first dot, which stops it being a device
    // name and keeps the extension.
    QTest::newRow("NUL with extension")
        << QStringLiteral("Nul.anything") << false << QStringLiteral("Nul-.anything");
    QTest::newRow("con.txt") << QStringLiteral("con.txt") << false << QStringLiteral("con-.txt");
    QTest::newRow("two extensions")
        << QStringLiteral("AUX.tar.gz") << false << QStringLiteral("AUX-.tar.gz");
    QTest::newRow("COM1") << QStringLiteral("COM1") << false << QStringLiteral("COM1-");
    QTest::newRow("com9") << QStringLiteral("com9") << false << QStringLiteral("com9-");
    QTest::newRow("LPT1") << QStringLiteral("LPT1") << false << QStringLiteral("LPT1-");
    QTest::newRow("lPt9.htm") << QStringLiteral("lPt9.htm") << false << QStringLiteral("lPt9-.htm");
    // Spaces before the dot do not hide a device name. They are kept, and the dash follows them.
    QTest::newRow("device, spaces before the dot")
        << QStringLiteral("COM1  .htm") << false << QStringLiteral("COM1  -.htm");
    // The dash that replaces the trailing space already turns the name into NUL-, which is no
    // device, so no second dash is added.
    QTest::newRow("device, trailing space")
        << QStringLiteral("NUL ") << false << QStringLiteral("NUL-");
    QTest::newRow("device, trailing dot")
        << QStringLiteral("nul.") << false << QStringLiteral("nul-");
    // Two repairs meet: the question mark becomes a dash, and con still needs its own before the
    // dot.
    QTest::newRow("device with forbidden extension")
        << QStringLiteral("con.?") << false << QStringLiteral("con-.-");
    // COM0 and COM10 lie just outside the device numbers, whose ends COM1 and COM9 are refused
    // above.
    QTest::newRow("COM0 is no device") << QStringLiteral("COM0") << true << QStringLiteral("COM0");
    QTest::newRow("COM10 is no device")
        << QStringLiteral("COM10") << true << QStringLiteral("COM10");
    QTest::newRow("LPT alone") << QStringLiteral("LPT") << true << QStringLiteral("LPT");
    QTest::newRow("longer word") << QStringLiteral("CONSOLE.txt") << true
                                 << QStringLiteral("CONSOLE.txt");
    // A space in front, unlike one before the dot, makes it a different name.
    QTest::newRow("leading space before device")
        << QStringLiteral(" CON") << true << QStringLiteral(" CON");
    QTest::newRow("device inside the name")
        << QStringLiteral("my con") << true << QStringLiteral("my con");
    QTest::newRow("Cyrillic look-alike")
        << QStringLiteral("СОМ1") << true << QStringLiteral("СОМ1");
}

void TestSharedState::usableFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    QFETCH(QString, proposed);
    QCOMPARE(isUsableFileName(name), usable);
    QCOMPARE(proposedFileName(name), proposed);
}

void TestSharedState::proposalIsUsable_data()
{
    QTest::addColumn<QStringList>("names");
    // Endings shared by both rows. Apart from the empty one, each needs a repair by itself, as a
    // trailing dot or space or as a forbidden character.
    const QStringList ends{QString(), u" "_qs, u"."_qs, u".."_qs, u". "_qs, u"?"_qs, u"\t"_qs};
    // 4 * 8 * 3 * 5 * 7 = 3360 names. com0 is a near miss among the devices, and the third list
    // puts spaces between the device and its extension.
    QTest::newRow("devices with extensions and ends")
        << combined({{QString(), u" "_qs, u"."_qs, u"a"_qs},
                     {u"con"_qs, u"CoN"_qs, u"nul"_qs, u"AUX"_qs, u"prn"_qs, u"com1"_qs, u"LPT9"_qs,
                      u"com0"_qs},
                     {QString(), u" "_qs, u"  "_qs},
                     {QString(), u".txt"_qs, u".htm."_qs, u". "_qs, u"..x"_qs},
                     ends});
    // 5 * 5 * 5 * 7 = 875 names. One of them is empty, since every list offers the empty piece.
    QTest::newRow("dots, spaces and forbidden characters")
        << combined({{QString(), u"."_qs, u" "_qs, u"/"_qs, u"x"_qs},
                     {QString(), u"."_qs, u" "_qs, u":"_qs, u"я"_qs},
                     {QString(), u"."_qs, u" "_qs, u"\u0085"_qs, u"1"_qs},
                     ends});
}

// The file name dialog never proposes a name it would refuse again.
void TestSharedState::proposalIsUsable()
{
    QFETCH(QStringList, names);
    for (const QString& name : names) {
        const QString proposed = proposedFileName(name);
        if (name.isEmpty()) {
            QVERIFY(proposed.isEmpty());
            continue;
        }
        // One row holds hundreds of names or more, so the message gives the name and its proposal;
        // the row's title would not tell which failed.
        QVERIFY2(isUsableFileName(proposed),
                 qPrintable(u'"' + name + u"\" -> \""_qs + proposed + u'"'));
        // A usable name must come back as it is. As each proposal is usable itself, proposing a
        // second time changes nothing.
        if (isUsableFileName(name))
            QCOMPARE(proposed, name);
    }
}

namespace {

// Each system's measure of a Cyrillic letter and of an emoji outside the BMP:
// Linux counts the bytes of UTF-8, Windows UTF-16 units.
#ifdef Q_OS_WIN
constexpr qsizetype CyrillicUnits = 1;
constexpr qsizetype EmojiUnits = 2;
#else
// The letter я is U+044F, two bytes in UTF-8, so 238 / 2 = 119 letters fill the room here, against
// 238 on Windows.
constexpr qsizetype CyrillicUnits = 2;
// 😀 lies beyond U+FFFF: four bytes in UTF-8, a surrogate pair in UTF-16.
constexpr qsizetype EmojiUnits = 4;
#endif

// Room for the name itself once ".scorm.zip" and the temporary ".XXXXXX" are counted.
constexpr qsizetype NameRoom = 255 - 10 - 7;

} // namespace

void TestSharedState::nameLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("cut");
    const QString latin = u"a"_qs.repeated(NameRoom);
    // NameRoom is 238, which either value of CyrillicUnits divides evenly, so this name fills the
    // room to the last unit and one more letter is too long.
    const QString cyrillic = u"я"_qs.repeated(NameRoom / CyrillicUnits);
    QTest::newRow("Latin at the limit") << latin << true << latin;
    QTest::newRow("Latin one past") << latin + u"b"_qs << false << latin;
    QTest::newRow("Cyrillic at the limit") << cyrillic << true << cyrillic;
    QTest::newRow("Cyrillic one past") << cyrillic + u"ю"_qs << false << cyrillic;
    const QString beforeEmoji = u"a"_qs.repeated(NameRoom - EmojiUnits);
    QTest::newRow("emoji ends at the limit")
        << beforeEmoji + u"😀"_qs << true << beforeEmoji + u"😀"_qs;
    // With four units per emoji this is 234 + 1 + 4 = 239, one too many. The cut drops the emoji
    // whole and ends at 235, leaving room unused instead of keeping part of a character.
    QTest::newRow("emoji one past is not split")
        << beforeEmoji + u"a😀"_qs << false << beforeEmoji + u"a"_qs;
    // Two emoji held together by a zero width joiner, with 3 units left for them. On Windows the
    // first emoji and the joiner would just fit, yet the cut must not stop inside the sequence.
    QTest::newRow("joined emoji stays whole or goes")
        << latin.first(NameRoom - 3) + u"👩‍🏫"_qs << false << latin.first(NameRoom - 3);
    QTest::newRow("short") << u"Физика"_qs << true << u"Физика"_qs;
    // Length is judged apart from usability: the empty name fits here, though isUsableFileName
    // refuses it.
    QTest::newRow("empty") << QString() << true << QString();
}

void TestSharedState::nameLimit()
{
    QFETCH(QString, name);
    QFETCH(bool, fits);
    QFETCH(QString, cut);
    // The ending is passed along because it shares the limit with the name; NameRoom above is
    // worked out for this same ten-character ending.
    QCOMPARE(fitsNameLimit(name, u".scorm.zip"), fits);
    QCOMPARE(cutToNameLimit(name, u".scorm.zip"), cut);
    // Measures the expected cut as well, so a table entry that is itself too long cannot pass
    // unnoticed.
    QVERIFY(fitsNameLimit(cut, u".scorm.zip"));
}

QTEST_GUILESS_MAIN(TestSharedState)
#include "tst_sharedstate.moc"
