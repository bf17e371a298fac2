// The baselines of the start benchmark: the least a Qt Widgets program does to
// show a window of the selection window's size, titled "bare"; given the
// argument "label" or "button", titled so and holding one label or one push
// button, so that it also pays for loading the fonts, as every window that
// shows text does, and with a button for the style's first widget.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QString content = QCoreApplication::arguments().value(1);
    QWidget window;
    window.setWindowTitle(content.isEmpty() ? QStringLiteral("bare") : content);
    window.resize(592, 453);
    if (content == u"label")
        new QLabel(QStringLiteral("Вопроник"), &window);
    else if (content == u"button")
        new QPushButton(QStringLiteral("Вопроник"), &window);
    window.show();
    return QApplication::exec();
}
