// Every text of the three windows fits its control, measured in the font the
// control really got on this system (not the one it asked for): labels wrapped
// where they wrap, button captions and pictures, the boxes' lines, the lists'
// entries and the drive shown. Run as it is at scale 1, and with "-scale 1.5"
// at 150 %, where other font sizes and hinting give other widths.

#include "app/textengine.h"
#include "ui/bannerlabel.h"
#include "windowtestbed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

using Window = WindowTestbed::Window;

namespace {

// What a control shows and the room it has for it, in device-independent
// pixels of the control. A text is drawn as the control draws it, at place
// with flags; a picture or an entry of a list needs a size.
struct Fit {
    QString what;
    QFont font;
    QRectF room;
    // "= {}" keeps g++ from warning about the rows that leave these out.
    QRectF place = {}; // NOLINT(readability-redundant-member-init)
    int flags = 0;
    QSizeF needed = {}; // NOLINT(readability-redundant-member-init)
};

// Where a label draws its text: inside the frame, the margin and the indent.
QRectF textRoomOf(const QLabel& label)
{
    QRect room = label.contentsRect().marginsRemoved(
        {label.margin(), label.margin(), label.margin(), label.margin()});
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(u'x') / 2 - label.margin();
    if (indent > 0) {
        const Qt::Alignment align = label.alignment();
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    return room;
}

std::vector<Fit> fitsOf(const QLabel& label)
{
    if (!label.pixmap().isNull())
        return {{u"picture"_s,
                 label.font(),
                 label.contentsRect(),
                 {},
                 0,
                 label.pixmap().deviceIndependentSize()}};
    const QRectF room = textRoomOf(label);
    const int wrap = label.wordWrap() ? Qt::TextWordWrap : 0;
    return {{label.text(), label.font(), room, room, int(label.alignment()) | wrap}};
}

// The banner draws its line where it says, and the label clips it.
std::vector<Fit> fitsOf(const BannerLabel& banner)
{
    return {
        {banner.text(), banner.font(), banner.rect(), banner.textRect(), BannerLabel::TextFlags}};
}

std::vector<Fit> fitsOf(const QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    if (button.autoDefault() || button.isDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const QRectF room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    if (button.text().isEmpty())
        return {{u"picture"_s, button.font(), room, {}, 0, button.iconSize()}};
    return {{button.text(), button.font(), room, room, Qt::AlignCenter | Qt::TextShowMnemonic}};
}

// The line edit keeps its text this far from the sides of its contents.
constexpr int LineEditSideMargin = 2;

std::vector<Fit> fitsOf(const QLineEdit& box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = box.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, &box)
                               .marginsRemoved(box.textMargins());
    // One line of the font's height, centred in the contents.
    const QFontMetrics metrics(box.font(), &box);
    const int lineTop = contents.top() + (contents.height() - metrics.height() + 1) / 2;
    const QRectF line(contents.left() + LineEditSideMargin, lineTop,
                      contents.width() - 2 * LineEditSideMargin, metrics.height());
    return {{box.text(), box.font(),
             QRectF(contents).adjusted(LineEditSideMargin, 0, -LineEditSideMargin, 0), line,
             Qt::AlignLeft | Qt::AlignTop}};
}

// The boxes scroll both ways: a line must show whole in height.
std::vector<Fit> fitsOf(const QPlainTextEdit& box)
{
    const qreal margin = box.document()->documentMargin();
    const QRectF room = QRectF(box.viewport()->rect()).adjusted(margin, margin, -margin, -margin);
    return {{u"a line"_s, box.font(), room, {}, 0, {0, QFontMetricsF(box.font(), &box).height()}}};
}

// The lists scroll both ways: each entry must get the size its picture and text want.
std::vector<Fit> fitsOf(const QListWidget& list)
{
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.font = list.font();
    option.fontMetrics = QFontMetrics(list.font(), &list);
    const int iconSize = list.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &list);
    option.decorationSize = list.iconSize().isValid() ? list.iconSize() : QSize(iconSize, iconSize);
    std::vector<Fit> fits;
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem* item = list.item(row);
        const QSize wanted = list.itemDelegate()->sizeHint(option, list.model()->index(row, 0));
        fits.push_back({item->text(), list.font(), list.visualItemRect(item), {}, 0, wanted});
    }
    return fits;
}

std::vector<Fit> fitsOf(const QComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.currentText = box.currentText();
    option.frame = box.hasFrame();
    const QRectF field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, &box);
    return {{box.currentText(), box.font(), field, field.adjusted(1, 0, -1, 0),
             Qt::AlignLeft | Qt::AlignVCenter}};
}

std::vector<Fit> fitsOf(const QWidget& control)
{
    if (const auto* banner = qobject_cast<const BannerLabel*>(&control))
        return fitsOf(*banner);
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return fitsOf(*label);
    if (const auto* button = qobject_cast<const QPushButton*>(&control))
        return fitsOf(*button);
    if (const auto* box = qobject_cast<const QLineEdit*>(&control))
        return fitsOf(*box);
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(&control))
        return fitsOf(*box);
    if (const auto* list = qobject_cast<const QListWidget*>(&control))
        return fitsOf(*list);
    if (const auto* box = qobject_cast<const QComboBox*>(&control))
        return fitsOf(*box);
    return {};
}

// A pixel at least half covered is ink; the fainter fringe of smoothing is not
// missed when it is clipped.
constexpr int InkAlpha = 128;

// The pixels a text inks when drawn as the control draws it, but unclipped, in
// the control's device-independent pixels; empty for a text without ink.
QRectF inkOf(const Fit& fit, const QWidget& control)
{
    const qreal scale = control.devicePixelRatioF();
    // Room on every side for whatever spills over.
    const QRectF canvas = fit.place.adjusted(-fit.place.height() - 50, -fit.place.height() - 50,
                                             fit.place.height() + 50, fit.place.height() + 50);
    QImage image((canvas.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-canvas.topLeft());
    painter.setFont(fit.font);
    painter.setPen(Qt::black);
    painter.drawText(fit.place, fit.flags | Qt::TextDontClip, fit.what);
    painter.end();

    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) < InkAlpha)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRectF(QPointF(left, top) / scale, QPointF(right + 1, bottom + 1) / scale)
        .translated(canvas.topLeft());
}

// The room in whole device pixels, as the control clips it.
QRectF clipOf(const QRectF& room, qreal scale)
{
    return {QPointF(std::floor(room.left() * scale), std::floor(room.top() * scale)) / scale,
            QPointF(std::ceil(room.right() * scale), std::ceil(room.bottom() * scale)) / scale};
}

QString fontOf(const QFont& font)
{
    const QFontInfo got(font);
    return u"%1 %2 px%3%4"_s.arg(got.family())
        .arg(got.pixelSize())
        .arg(got.bold() ? u" bold"_s : QString())
        .arg(got.italic() ? u" italic"_s : QString());
}

QString rectText(const QRectF& rect)
{
    return u"%1, %2, %3 × %4"_s.arg(rect.left())
        .arg(rect.top())
        .arg(rect.width())
        .arg(rect.height());
}

void addRow(Window window, const char* windowName, const char* objectName)
{
    QTest::addRow("%s %s", windowName, objectName) << window << QString::fromLatin1(objectName);
}

enum OptionKind { Flag, WithValue };

// Takes the option out of args; its value, empty for a flag, or nothing when
// it is not there.
std::optional<QByteArray> takeOption(std::vector<char*>& args, const char* name, OptionKind kind)
{
    const auto found = std::find_if(
        args.begin(), args.end(), [name](const char* arg) { return std::strcmp(arg, name) == 0; });
    const int length = kind == WithValue ? 2 : 1;
    if (args.end() - found < length)
        return std::nullopt;
    QByteArray value = kind == WithValue ? QByteArray(*(found + 1)) : QByteArray();
    args.erase(found, found + length);
    return value;
}

} // namespace

class TextFitTest : public QObject {
    Q_OBJECT

public:
    TextFitTest(qreal scale, bool teachersPlatform)
        : scale_(scale)
        , teachersPlatform_(teachersPlatform)
    {
    }

private Q_SLOTS:
    void initTestCase()
    {
        qInfo("%s platform, %s style", qPrintable(QGuiApplication::platformName()),
              qPrintable(QApplication::style()->name()));
        if (teachersPlatform_)
            QVERIFY(QGuiApplication::platformName() != u"offscreen"_s);
    }
    void everyTextFits_data();
    void everyTextFits();
    void cleanupTestCase() { bed_.reset(); }

private:
    // The window of the row; each is opened once for all its rows, as showing
    // windows is slow under Wine.
    QWidget* windowFor(Window window);

    qreal scale_;
    bool teachersPlatform_;
    std::unique_ptr<WindowTestbed> bed_;
    Window opened_ = Window::Selection;
    QWidget* shown_ = nullptr;
};

QWidget* TextFitTest::windowFor(Window window)
{
    if (bed_ && opened_ == window)
        return shown_;
    bed_.reset();
    bed_ = std::make_unique<WindowTestbed>();
    // Names longer than the lists are wide, and shorter ones after them.
    bed_->makeFolder(u"Контрольные работы за первую четверть"_s);
    bed_->makeFolder(u"Тесты"_s);
    bed_->writeBlank(u"Степени и формулы, 7 класс, вторая четверть.txt"_s, {});
    bed_->writeBlank(u"Таблица умножения.txt"_s, {});
    opened_ = window;
    shown_ = bed_->open(window);
    return shown_;
}

void TextFitTest::everyTextFits_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("objectName");

    for (const char* name : {"Label1", "Command5", "Label3", "Command2", "Command3", "Command6",
                             "File1", "Command4", "Label2", "Text2", "Text1", "Dir1", "Drive1"})
        addRow(Window::Selection, "selection", name);
    for (const char* name : {"Label1", "Command1", "Label2", "Command3", "Command6", "Command2",
                             "Label3", "Text2", "Text1", "Command8"})
        addRow(Window::Editing, "editing", name);
    for (const char* name : {"picIcon", "m1", "mVersion", "lblDescription", "lblDisclaimer",
                             "Label1", "Label2", "cmdOK", "Label3"})
        addRow(Window::About, "About", name);
}

void TextFitTest::everyTextFits()
{
    QFETCH(Window, window);
    QFETCH(QString, objectName);

    QWidget* shown = windowFor(window);
    QVERIFY(shown);
    // The windows really show the scale the test was started for.
    QCOMPARE(shown->devicePixelRatioF(), scale_);
    QWidget* control = ::control(shown, objectName);
    QVERIFY(control);
    control->ensurePolished();

    const std::vector<Fit> fits = fitsOf(*control);
    QVERIFY2(!fits.empty(), "a control that shows nothing to measure");
    const qreal scale = control->devicePixelRatioF();
    for (const Fit& fit : fits) {
        const QString where = u"the room is %1, in %2, at scale %3 in the %4 style"_s
                                  .arg(rectText(fit.room), fontOf(fit.font))
                                  .arg(scale)
                                  .arg(control->style()->name());
        // A row that needs no size is a text, even where its place has shrunk to nothing.
        if (!fit.needed.isValid()) {
            const QRectF ink = inkOf(fit, *control);
            QVERIFY2(clipOf(fit.room, scale).contains(ink),
                     qPrintable(u"«%1» inks %2; %3"_s.arg(fit.what, rectText(ink), where)));
        } else {
            QVERIFY2(fit.needed.width() <= fit.room.width() &&
                         fit.needed.height() <= fit.room.height(),
                     qPrintable(u"«%1» needs %2 × %3; %4"_s.arg(fit.what)
                                    .arg(fit.needed.width())
                                    .arg(fit.needed.height())
                                    .arg(where)));
        }
    }
}

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    // "-scale F" starts the windows at F times their size, as a desktop set to F × 100 % does.
    // An argument, not QT_SCALE_FACTOR: Wine hands programs no QT_* variable.
    qreal scale = 1;
    if (const std::optional<QByteArray> value = takeOption(args, "-scale", WithValue)) {
        scale = value->toDouble();
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    }
    // "-teachers-platform": as on a teacher's computer, no QT_QPA_PLATFORM (the
    // test prefix's offscreen one goes), so the program's own choice stands.
    const bool teachersPlatform = takeOption(args, "-teachers-platform", Flag).has_value();
    if (teachersPlatform)
        qunsetenv("QT_QPA_PLATFORM");
    chooseTextEngine();
    int count = int(args.size());
    QApplication app(count, args.data());
    // As QTEST_MAIN has it: point sizes mean the same pixels everywhere.
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TextFitTest test(scale, teachersPlatform);
    return QTest::qExec(&test, count, args.data());
}

#include "tst_ui_textfit.moc"
