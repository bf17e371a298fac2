#pragma once

// The About window: names the program and says what it is for. The selection
// window's picture button shows it without blocking the other windows; OK,
// Enter or Esc closes and destroys it, so the next click creates it afresh.

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: the program's name, version and purpose.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent);

private:
    void Form_Load();
    void cmdOK_Click();

    QLabel* picIcon;
    QLabel* m1;
    QLabel* mVersion;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* cmdOK;
};
