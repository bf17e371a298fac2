#include "windowtestbed.h"

#include "blank/codepage.h"
#include "support/fixtures.h"
#include "ui/filelist.h"
#include "ui/folderlist.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/frmabout.h"

#include <QApplication>
#include <QDir>
#include <QTest>

void WatchedPrompts::look()
{
    QStringList names;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (window->isVisible())
            names.append(window->objectName());
    }
    names.sort();
    windowsInView.append(names);
}

void WatchedPrompts::message(const QString& text, const QString& caption, Icon icon)
{
    look();
    script.message(text, caption, icon);
}

bool WatchedPrompts::askYesNo(const QString& text, const QString& caption)
{
    look();
    return script.askYesNo(text, caption);
}

QString WatchedPrompts::askText(const QString& prompt, const QString& caption,
                                const QString& defaultAnswer)
{
    look();
    return script.askText(prompt, caption, defaultAnswer);
}

WindowTestbed::WindowTestbed()
    : previousCurrent_(QDir::currentPath())
{
    if (!dir_.isValid() || !QDir::setCurrent(dir_.path()))
        qFatal("cannot start in a temporary folder");
}

bool WindowTestbed::start()
{
    selection_ = std::make_unique<Form1>(services);
    selection_->show();
    return QTest::qWaitForWindowExposed(selection_.get());
}

QWidget* WindowTestbed::open(Window which)
{
    if (!start())
        return nullptr;
    switch (which) {
    case Window::Selection:
        return selection_.get();
    case Window::Editing:
        return click(selection_.get(), QStringLiteral("Command2")) ? editing() : nullptr;
    case Window::About:
        return click(selection_.get(), QStringLiteral("Command5"))
                   ? selection_->findChild<frmAbout*>()
                   : nullptr;
    }
    return nullptr;
}

Form2* WindowTestbed::openBlankInEditor(const QString& name, const QStringList& lines)
{
    writeBlank(name, lines);
    if (!start() || !clickFile(name) || !click(selection_.get(), QStringLiteral("Command2")))
        return nullptr;
    return editing();
}

WindowTestbed::~WindowTestbed()
{
    selection_.reset();
    QDir::setCurrent(previousCurrent_);
}

QString WindowTestbed::folder() const
{
    return QDir(dir_.path()).canonicalPath();
}

QString WindowTestbed::path(const QString& relative) const
{
    return folder() + u'/' + relative;
}

void WindowTestbed::makeFolder(const QString& relative) const
{
    if (!QDir(folder()).mkpath(relative))
        qFatal("cannot make a folder");
}

void WindowTestbed::writeBlank(const QString& relative, const QStringList& lines) const
{
    writeBytes(path(relative), encodeWindows1251(crlfText(lines)).value());
}

Form2* WindowTestbed::editing() const
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* editor = qobject_cast<Form2*>(window))
            return editor;
    }
    return nullptr;
}

bool WindowTestbed::click(QWidget* window, const QString& name)
{
    QWidget* target = control(window, name);
    if (!target || !target->isVisible())
        return false;
    QTest::mouseClick(target, Qt::LeftButton);
    return true;
}

bool WindowTestbed::clickFile(const QString& name)
{
    auto* list = control<FileList>(selection_.get(), QStringLiteral("File1"));
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    if (found.size() != 1)
        return false;
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    return true;
}

bool WindowTestbed::enterFolder(const QString& name, Entering how)
{
    auto* list = control<FolderList>(selection_.get(), QStringLiteral("Dir1"));
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    if (found.size() != 1)
        return false;
    QListWidgetItem* item = found.first();
    list->scrollToItem(item);
    if (how == Entering::DoubleClick) {
        // QTest::mouseDClick sends the second press only; a real double-click starts with a click.
        const QPoint centre = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    } else {
        list->setCurrentItem(item);
        QTest::keyClick(list, Qt::Key_Return);
    }
    return true;
}

void WindowTestbed::type(QWidget* control, const QString& text)
{
    // QTest::keyClicks sends Latin-1 only; Cyrillic letters go as key texts.
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(control, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
