// The baseline of the start benchmark: the least a Qt Widgets program does to
// show a window of the selection window's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(592, 453);
    window.show();
    return QApplication::exec();
}
