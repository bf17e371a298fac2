// The baselines of the start benchmark: the least a Qt Widgets program does to
// show a window of the selection window's size, titled "bare"; given the
// argument "label", titled "label" and holding one line of text, so that it
// also pays for loading the fonts, as every window that shows text does.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool withLabel = QCoreApplication::arguments().value(1) == u"label";
    QWidget window;
    window.setWindowTitle(withLabel ? QStringLiteral("label") : QStringLiteral("bare"));
    window.resize(592, 453);
    if (withLabel)
        new QLabel(QStringLiteral("Вопроник"), &window);
    window.show();
    return QApplication::exec();
}
