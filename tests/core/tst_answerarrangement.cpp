/*
 * Checks how the answers to a question are shuffled over the radio buttons and how the answer key
 * is built, using a source whose random numbers are scripted. A page runs in a fixed order:
 * beginPage seeds the source, arrangeQuestion makes one draw per question, and the key in the
 * Module1 state is read only after endPage. The clock helper has a table of its own because the
 * seed test relies on it around midnight.
 */
#include "page/answerarrangement.h"
#include "support/forcedsource.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

constexpr quint32 SecondsPerDay = 24 * 60 * 60;

// True when the second lies from `from` to `to` going forward round the clock,
// so a range that spans midnight (86399 to 1) holds 86399, 0 and 1 only.
bool onClockBetween(quint32 second, quint32 from, quint32 to)
{
    // A day is added before subtracting because the values are unsigned: 1 - 86399 would wrap at
    // 2^32, which is no multiple of 86400, and leave a wrong remainder. From 86399 to 1 the span
    // is 86401 - 86399 = 2.
    const quint32 span = (to + SecondsPerDay - from) % SecondsPerDay;
    const quint32 offset = (second + SecondsPerDay - from) % SecondsPerDay;
    // Counted from 86399, the value 86400 has offset 1, just like midnight, so only the bound on
    // the second itself refuses it.
    return second < SecondsPerDay && offset <= span;
}

} // namespace

class TestAnswerArrangement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void forcedDrawsGiveAllThreeOrders();
    void everyDrawShowsEachAnswerOnce();
    void drawBoundaries_data();
    void drawBoundaries();
    void keyFormat_data();
    void keyFormat();
    void clockRange_data();
    void clockRange();
    void seedsFromTimeOfDay();
};

void TestAnswerArrangement::forcedDrawsGiveAllThreeOrders()
{
    Module1 state;
    ForcedSource source({0.10, 0.50, 0.90});
    beginPage(state, source);
    // The extra parentheses are needed because the macro would split the braced list at its
    // commas.
    QCOMPARE(arrangeQuestion(state, source), (RadioOffsets{2, 3, 4}));
    QCOMPARE(arrangeQuestion(state, source), (RadioOffsets{3, 2, 4}));
    QCOMPARE(arrangeQuestion(state, source), (RadioOffsets{4, 3, 2}));
    endPage(state);
    // Offset 2 is the right answer. It stood first, second and third in the three orders above,
    // which gives the digits 1, 2 and 3.
    QCOMPARE(state.AnswerKey, QStringLiteral("1,2,3"));
}

void TestAnswerArrangement::everyDrawShowsEachAnswerOnce()
{
    // 100 is included because a uniform value such as 0.999 rounds up to it, so there are 101
    // possible draws.
    for (int draw = 0; draw <= 100; ++draw) {
        const Arrangement arrangement = arrangementForDraw(draw);
        RadioOffsets sorted = arrangement.offsets;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, (RadioOffsets{2, 3, 4}));
        // The key digit names the radio that shows the right answer.
        QCOMPARE(arrangement.offsets[arrangement.keyDigit - 1], 2);
    }
}

void TestAnswerArrangement::drawBoundaries_data()
{
    QTest::addColumn<double>("uniform");
    QTest::addColumn<int>("keyDigit");
    // The uniform value times 100 is rounded to a draw: 0 to 33 give digit 1, 34 to 66 give 2, and
    // 67 to 100 give 3.
    QTest::newRow("0") << 0.0 << 1;
    QTest::newRow("32") << 0.32 << 1;
    QTest::newRow("33, unlisted") << 0.33 << 1;
    QTest::newRow("0.335 rounds to 34") << 0.335 << 2;
    // 66.5 goes to the even 66 and keeps digit 2; rounding halves up would reach 67 and digit 3.
    QTest::newRow("0.665 rounds half to even 66") << 0.665 << 2;
    QTest::newRow("34") << 0.34 << 2;
    QTest::newRow("65") << 0.65 << 2;
    QTest::newRow("66, unlisted") << 0.66 << 2;
    QTest::newRow("67") << 0.67 << 3;
    QTest::newRow("99") << 0.99 << 3;
    QTest::newRow("0.999 rounds to unlisted 100") << 0.999 << 3;
    QTest::newRow("0.005 rounds to even 0") << 0.005 << 1;
}

void TestAnswerArrangement::drawBoundaries()
{
    QFETCH(double, uniform);
    QFETCH(int, keyDigit);
    Module1 state;
    ForcedSource source({uniform});
    beginPage(state, source);
    arrangeQuestion(state, source);
    endPage(state);
    QCOMPARE(state.AnswerKey, QString::number(keyDigit));
}

void TestAnswerArrangement::keyFormat_data()
{
    QTest::addColumn<int>("questions");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("ten") << 10;
}

void TestAnswerArrangement::keyFormat()
{
    QFETCH(int, questions);
    Module1 state;
    // A leftover key must not survive into the new page; with no questions the result has to be
    // empty.
    state.AnswerKey = QStringLiteral("stale");
    StandardUniformSource source;
    beginPage(state, source);
    for (int q = 0; q < questions; ++q)
        arrangeQuestion(state, source);
    endPage(state);
    // Ten questions need one digit and nine more with commas, 19 characters in all. The outer
    // group is optional so that the empty key of a page without questions matches too.
    const QRegularExpression format(
        QStringLiteral("^([123](,[123]){%1})?$").arg(qMax(0, questions - 1)));
    QVERIFY2(format.match(state.AnswerKey).hasMatch(), qPrintable(state.AnswerKey));
    QCOMPARE(state.AnswerKey.count(u','), qMax(0, questions - 1));
    QCOMPARE(state.AnswerKey.size(), questions == 0 ? 0 : 2 * questions - 1);
}

// The range check below must hold across midnight and refuse what lies outside.
void TestAnswerArrangement::clockRange_data()
{
    QTest::addColumn<quint32>("second");
    QTest::addColumn<quint32>("from");
    QTest::addColumn<quint32>("to");
    QTest::addColumn<bool>("inside");
    QTest::newRow("same second") << 500U << 500U << 500U << true;
    QTest::newRow("one second before") << 499U << 500U << 500U << false;
    QTest::newRow("one second after") << 501U << 500U << 500U << false;
    QTest::newRow("within the day") << 501U << 500U << 502U << true;
    QTest::newRow("before midnight, range across it") << 86399U << 86399U << 1U << true;
    QTest::newRow("midnight, range across it") << 0U << 86399U << 1U << true;
    QTest::newRow("after the range across midnight") << 2U << 86399U << 1U << false;
    QTest::newRow("before the range across midnight") << 86398U << 86399U << 1U << false;
    QTest::newRow("noon against a range across midnight") << 43200U << 86399U << 1U << false;
    QTest::newRow("not a second of the day") << SecondsPerDay << 86399U << 1U << false;
}

void TestAnswerArrangement::clockRange()
{
    QFETCH(quint32, second);
    QFETCH(quint32, from);
    QFETCH(quint32, to);
    QFETCH(bool, inside);
    QCOMPARE(onClockBetween(second, from, to), inside);
}

void TestAnswerArrangement::seedsFromTimeOfDay()
{
    QCOMPARE(secondsSinceMidnight(QTime(0, 0, 0)), 0U);
    // The 999 milliseconds are dropped, not rounded up: 46800 + 2700 + 30 = 49530.
    QCOMPARE(secondsSinceMidnight(QTime(13, 45, 30, 999)), quint32(13 * 3600 + 45 * 60 + 30));
    Module1 state;
    ForcedSource source({0.5});
    // The clock may tick while the page begins, so it is read on both sides and the seed may be
    // any second between the readings.
    const quint32 before = secondsSinceMidnight();
    beginPage(state, source);
    const quint32 after = secondsSinceMidnight();
    QCOMPARE(source.seeds.size(), 1);
    // The seed is the second the page was begun in; a fixed seed fails here.
    const quint32 seed = source.seeds.first();
    QVERIFY2(onClockBetween(seed, before, after),
             qPrintable(QStringLiteral("seed %1 outside %2..%3").arg(seed).arg(before).arg(after)));
}

QTEST_GUILESS_MAIN(TestAnswerArrangement)
#include "tst_answerarrangement.moc"
