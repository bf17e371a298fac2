#include "ui/frmabout.h"

#include "ui/controls.h"
#include "ui/look.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel* label(const QString& name, const QString& text, const QRect& place, QWidget* window)
{
    QLabel* l = placeLabel(window, name, text, place);
    setTextColour(l, Qt::black);
    return l;
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setUpWindow(this, QStringLiteral("frmAbout"), {382, 254}, WindowFrame::FixedSize);
    setAttribute(Qt::WA_DeleteOnClose);
    // The lines were measured in the classic dialog font; larger desktop fonts would cut them off.
    setFont(look::msSansSerif(8));

    picIcon = label(QStringLiteral("picIcon"), {}, {16, 16, 36, 36}, this);
    picIcon->setPixmap(look::programIcon().pixmap(32, 32));
    picIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picIcon->setLineWidth(2);
    picIcon->setAlignment(Qt::AlignCenter);
    picIcon->setAccessibleName(QStringLiteral("Значок программы"));

    m1 = label(QStringLiteral("m1"), {}, {72, 16, 195, 32}, this);
    m1->setFont(look::msSansSerif(12, look::Bold));
    mVersion =
        label(QStringLiteral("mVersion"), QStringLiteral("Version 1.0"), {70, 52, 259, 15}, this);
    // The V leans out of its cell on the left: scaled, its edge would be clipped.
    mVersion->setIndent(1);
    lblDescription =
        label(QStringLiteral("lblDescription"),
              QStringLiteral("Программа предназначена для создания тестов в виде WEB-страниц."),
              {72, 75, 219, 46}, this);
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Grey over white gives an etched separator.
    placeLine(this, QStringLiteral("Line1(0)"), {7, 153}, {377, 153}, 2, Qt::white);
    placeLine(this, QStringLiteral("Line1(1)"), {6, 152}, {377, 152}, 1, QColor(0x80, 0x80, 0x80));

    lblDisclaimer = label(QStringLiteral("lblDisclaimer"),
                          QStringLiteral("Вопроник — генератор тестов"), {16, 168, 258, 15}, this);
    lblDisclaimer->setAlignment(Qt::AlignCenter);
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Распространяется свободно"),
                   {24, 184, 257, 17}, this);
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Сделано на C++ и Qt"),
                   {72, 200, 177, 17}, this);
    Label3 = label(QStringLiteral("Label3"),
                   QStringLiteral("Страницы тестов открываются в любом браузере"),
                   {16, 224, 265, 17}, this);

    cmdOK = placeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), {283, 192, 84, 23});
    // Enter presses the default button; Esc rejects the dialog, which closes it as OK does.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    // The only control that takes the focus: Tab stays on it.
    cmdOK->setFocus(Qt::OtherFocusReason);

    Form_Load();
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("О программе"));
    m1->setText(look::ProgramTitle);
}

void frmAbout::cmdOK_Click()
{
    close();
}
