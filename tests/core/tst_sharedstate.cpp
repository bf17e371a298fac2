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
};

void TestSharedState::startUpSetsWorkFolderAndCount_data()
{
    QTest::addColumn<QString>("currentDirectory");
    QTest::addColumn<QString>("workFolder");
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
    state.QuestionCount = 3;
    startUp(state, currentDirectory);
    QCOMPARE(state.WorkFolder, workFolder);
    QCOMPARE(state.QuestionCount, qint16(10));
}

void TestSharedState::startUpTouchesNothingElse()
{
    Module1 state;
    startUp(state, QDir::currentPath());
    QVERIFY(state.WorkFolder.endsWith(u'/'));
    QVERIFY(!state.WorkFolder.endsWith(QStringLiteral("//")) || state.WorkFolder == u"/");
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
    QTest::addColumn<QString>("replaced");
    QTest::newRow("plain") << QStringLiteral("Физика 7 класс") << true
                           << QStringLiteral("Физика 7 класс");
    QTest::newRow("leading dash") << QStringLiteral("-тест") << true << QStringLiteral("-тест");
    QTest::newRow("emoji") << QStringLiteral("Тест 😀") << true << QStringLiteral("Тест 😀");
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("dot") << QStringLiteral(".") << false << QStringLiteral(".");
    QTest::newRow("dot dot") << QStringLiteral("..") << false << QStringLiteral("..");
    QTest::newRow("three dots") << QStringLiteral("...") << true << QStringLiteral("...");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << false << QStringLiteral("a-b");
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
    QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false
                         << QStringLiteral("a-b");
    QTest::newRow("C1 control") << QString(QStringLiteral("a") + QChar(0x85)) << false
                                << QStringLiteral("a-");
}

void TestSharedState::usableFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    QFETCH(QString, replaced);
    QCOMPARE(isUsableFileName(name), usable);
    QCOMPARE(withUsableCharacters(name), replaced);
}

QTEST_GUILESS_MAIN(TestSharedState)
#include "tst_sharedstate.moc"
