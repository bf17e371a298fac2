#pragma once

// The editing window: the blank is typed or corrected here under its title,
// saved as a blank file and turned into a test page. The selection window
// creates it, fills its boxes and shows it; "Выбор" hides it and the close box
// destroys it, both handing control back to the selection window through
// signals. The generate and save handlers pass the boxes to the core with CR LF
// line ends.

#include "ui/services.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The editing window: a blank is typed, saved and turned into a page here.
class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(Services& services);

    // Parses the content box into the item table.
    void ToMass();

    void setTitleBox(const QString& title);
    // text has CR LF line ends.
    void setContentBox(const QString& text);
    void focusContentBox();

Q_SIGNALS:
    // "Выбор": this window is hidden and the selection window is wanted.
    void selectionWanted();
    // The close box: this window is closing for good.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void nameForScreenReaders();
    void orderTabStops();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command6_Click();
    void Command8_Click();
    void Form_Unload();

    Services& services_;
    QString LineBuffer;

    QLabel* Label1;
    QPushButton* Command1;
    QLabel* Label2;
    QPushButton* Command3;
    QPushButton* Command6;
    QPushButton* Command2;
    QLabel* Label3;
    QLineEdit* Text2;
    QPlainTextEdit* Text1;
    QPushButton* Command8;
};
