// The windows on a dark desktop keep their own light look: every control of a
// fixed colour stands out from what is actually drawn behind it, by the WCAG
// contrast ratio, and the boxes, lists and buttons keep readable text.

#include "darkdesktop.h"
#include "ui/look.h"
#include "windowtestbed.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// WCAG 2 relative luminance of an sRGB colour.
double luminance(const QColor& colour)
{
    // Undoes the sRGB curve for one channel. The straight part near black covers channel values up
    // to 10, since 10 / 255 is about 0.0392; from 11 on the power applies.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

// The order of the two colours does not matter, because the lighter is always divided by the
// darker. The result runs from 1 for equal colours to 21 for black and white, 1.05 / 0.05; the
// added 0.05 also keeps the divisor above zero.
double contrast(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// Text 14 pt bold or 18 pt and up, and lines, need 3:1; other text 4.5:1.
constexpr double TextMinimum = 4.5;
constexpr double LargeMinimum = 3.0;

using Window = WindowTestbed::Window;

// Taking the commonest colour keeps a few stray pixels, such as part of a neighbouring control,
// from passing for the background. An image without pixels gives black, and a tie goes to
// whichever colour the hash yields first.
QColor mostCommon(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb common = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            common = it.key();
            most = it.value();
        }
    }
    return {common};
}

// Both colours are measured from grabbed pixels, not read from a palette or a style.
struct Rendering {
    QColor drawn;
    QColor behind;
};

// The window drawn with and without the control: behind is the commonest
// colour where the control lies while it is hidden; drawn is, of the pixels
// the control changes, the one that stands out most from that.
Rendering rendering(QWidget* control)
{
    QWidget* window = control->window();
    // The area is in window coordinates because the whole window is grabbed, which puts the parent
    // and any neighbours behind the control into the picture.
    const QRect area(control->mapTo(window, QPoint()), control->size());
    control->hide();
    // RGB32 has no varying alpha, so the pixel comparison below sees differences of colour only.
    const QImage without = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    // The control must be visible again before the second grab, and also for a later call that
    // measures another control of the same window.
    control->show();
    const QImage with = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);

    Rendering seen{QColor(), mostCommon(without)};
    // A contrast ratio is at least 1, so the first changed pixel always replaces this start value.
    double best = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            const QColor colour(with.pixel(x, y));
            // Smoothed edge pixels are blends of ink and background and so have less contrast than
            // the ink. Keeping the highest ratio picks the pixel closest to the real colour.
            if (const double ratio = contrast(colour, seen.behind); ratio > best) {
                best = ratio;
                seen.drawn = colour;
            }
        }
    }
    return seen;
}

// Small text is smoothed, so not one of its pixels may be quite its colour.
bool nearly(const QColor& a, const QColor& b)
{
    // The limit applies to each channel separately: for the grey 0x80, values from 0x78 to 0x88
    // pass.
    constexpr int Levels = 8;
    return std::abs(a.red() - b.red()) <= Levels && std::abs(a.green() - b.green()) <= Levels &&
           std::abs(a.blue() - b.blue()) <= Levels;
}

// Gives the failure message, for example "#000000 on #ffffff: 21.00:1".
QString figures(const QColor& drawn, const QColor& behind)
{
    return u"%1 on %2: %3:1"_s.arg(drawn.name(), behind.name())
        .arg(contrast(drawn, behind), 0, 'f', 2);
}

} // namespace

class DarkDesktopTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fixedColoursStandOut_data();
    void fixedColoursStandOut();
    void textStaysReadable_data();
    void textStaysReadable();
};

// Runs once before the tests, so the dark palette is in place before any testbed makes a window.
// Setting it later would test a change of palette instead of a start on a dark desktop.
void DarkDesktopTest::initTestCase()
{
    QApplication::setPalette(darkDesktopPalette());
}

void DarkDesktopTest::fixedColoursStandOut_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("minimum");
    // Empty: against what is behind the control; else against that control's colour.
    QTest::addColumn<QString>("against");

    const QColor black(Qt::black);
    const auto row = [](const char* tag, Window window, const QString& name, const QColor& colour,
                        double minimum, const QString& against = {}) {
        QTest::newRow(tag) << window << name << colour << minimum << against;
    };
    // The limit in each row follows from the size and weight of the text, so a change of font may
    // call for the other constant.
    row("selection banner", Window::Selection, u"Label1"_s, look::Navy, LargeMinimum);
    row("selection heading", Window::Selection, u"Label3"_s, look::Red, LargeMinimum);
    row("selection title caption", Window::Selection, u"Label2"_s, black, TextMinimum);
    row("selection separator", Window::Selection, u"Line1"_s, look::LineBlue, LargeMinimum);
    row("editing banner", Window::Editing, u"Label1"_s, look::Navy, LargeMinimum);
    row("editing heading", Window::Editing, u"Label2"_s, look::Red, LargeMinimum);
    row("editing title caption", Window::Editing, u"Label3"_s, black, TextMinimum);
    row("editing upper separator", Window::Editing, u"Line1"_s, look::LineBlue, LargeMinimum);
    row("editing lower separator", Window::Editing, u"Line4"_s, look::LineBlue, LargeMinimum);
    // 12 pt bold is not large text.
    row("about name", Window::About, u"m1"_s, black, TextMinimum);
    row("about version", Window::About, u"mVersion"_s, black, TextMinimum);
    row("about description", Window::About, u"lblDescription"_s, black, TextMinimum);
    row("about first line", Window::About, u"lblDisclaimer"_s, black, TextMinimum);
    row("about second line", Window::About, u"Label1"_s, black, TextMinimum);
    row("about third line", Window::About, u"Label2"_s, black, TextMinimum);
    row("about fourth line", Window::About, u"Label3"_s, black, TextMinimum);
    // This grey half is measured against the form; the row for the white half then uses it as the
    // background.
    row("about separator shadow", Window::About, u"Line1(1)"_s, QColor(0x80, 0x80, 0x80),
        LargeMinimum);
    // The white half of the etched separator lights the grey half; on the light
    // form it barely differs from the form itself.
    row("about separator light", Window::About, u"Line1(0)"_s, QColor(Qt::white), LargeMinimum,
        u"Line1(1)"_s);
}

void DarkDesktopTest::fixedColoursStandOut()
{
    QFETCH(Window, window);
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    QFETCH(double, minimum);
    QFETCH(QString, against);

    WindowTestbed bed;
    QWidget* shown = bed.open(window);
    QVERIFY(shown);
    QWidget* target = control(shown, name);
    QVERIFY(target);

    const Rendering seen = rendering(target);
    // The drawn colour is checked before the contrast: a control that took the desktop's text
    // colour might still be readable, but would no longer have its own look.
    QVERIFY2(nearly(seen.drawn, colour),
             qPrintable(seen.drawn.name() + u" drawn for "_s + colour.name()));
    QColor behind = seen.behind;
    if (!against.isEmpty()) {
        QWidget* other = control(shown, against);
        QVERIFY(other);
        // The other control's measured colour replaces the background. For the white separator
        // line that means white against the grey 0x80, about 1.05 / 0.266 or 3.9, which passes the
        // limit of 3.
        behind = rendering(other).drawn;
    }
    const double ratio = contrast(seen.drawn, behind);
    QVERIFY2(ratio >= minimum, qPrintable(figures(seen.drawn, behind)));
}

void DarkDesktopTest::textStaysReadable_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPalette::ColorRole>("text");
    QTest::addColumn<QPalette::ColorRole>("background");

    const auto row = [](const QString& tag, Window window, const QString& name,
                        QPalette::ColorRole text, QPalette::ColorRole background) {
        // newRow copies the tag, so the temporary text behind qPrintable may end with this
        // statement.
        QTest::newRow(qPrintable(tag)) << window << name << text << background;
    };
    const auto box = [&row](const QString& tag, Window window, const QString& name) {
        row(tag, window, name, QPalette::Text, QPalette::Base);
    };
    // Adds two rows, one for plain entries and one for the selected entry: "file list" and "file
    // list selection".
    const auto list = [&row, &box](const QString& tag, Window window, const QString& name) {
        box(tag, window, name);
        row(tag + u" selection"_s, window, name, QPalette::HighlightedText, QPalette::Highlight);
    };
    // The tag is made from the window and the button name, as in "editing Command8", because both
    // windows have buttons called Command2, Command3 and Command6.
    const auto button = [&row](Window window, const QString& name) {
        const QString tag = (window == Window::Selection ? u"selection "_s
                             : window == Window::Editing ? u"editing "_s
                                                         : u"about "_s) +
                            name;
        row(tag, window, name, QPalette::ButtonText, QPalette::Button);
    };

    box(u"selection title box"_s, Window::Selection, u"Text2"_s);
    box(u"selection preview box"_s, Window::Selection, u"Text1"_s);
    list(u"file list"_s, Window::Selection, u"File1"_s);
    list(u"folder list"_s, Window::Selection, u"Dir1"_s);
    list(u"drive list"_s, Window::Selection, u"Drive1"_s);
    // While closed, the drive list is checked with the button colours; the two rows before cover
    // its entries when open.
    row(u"drive list closed"_s, Window::Selection, u"Drive1"_s, QPalette::ButtonText,
        QPalette::Button);
    box(u"editing title box"_s, Window::Editing, u"Text2"_s);
    box(u"editing content box"_s, Window::Editing, u"Text1"_s);
    for (const QString& name : {u"Command2"_s, u"Command3"_s, u"Command4"_s, u"Command6"_s})
        button(Window::Selection, name);
    for (const QString& name :
         {u"Command1"_s, u"Command2"_s, u"Command3"_s, u"Command6"_s, u"Command8"_s})
        button(Window::Editing, name);
    button(Window::About, u"cmdOK"_s);
}

void DarkDesktopTest::textStaysReadable()
{
    QFETCH(Window, window);
    QFETCH(QString, name);
    QFETCH(QPalette::ColorRole, text);
    QFETCH(QPalette::ColorRole, background);

    WindowTestbed bed;
    QWidget* shown = bed.open(window);
    QVERIFY(shown);
    QWidget* target = control(shown, name);
    QVERIFY(target);

    // Reads the palette the widget ends up with instead of its pixels, so colours not on show,
    // such as those of a selected entry, are checked too. The inactive group applies when another
    // window is in front; disabled colours are not checked.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor ink = target->palette().color(group, text);
        const QColor paper = target->palette().color(group, background);
        QVERIFY2(contrast(ink, paper) >= TextMinimum, qPrintable(figures(ink, paper)));
    }
}

QTEST_MAIN(DarkDesktopTest)
#include "tst_ui_darkdesktop.moc"
