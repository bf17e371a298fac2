#pragma once

// The selection window, the one the program starts with. Its drive, folder and
// file lists pick a blank file, which the core loads into the title and
// preview boxes; from here the blank goes into the editing window (Form2),
// which this window creates, fills, shows and takes back, and the About window
// (frmAbout) opens. It owns both and hands them the shared services. Closing
// it ends the program.

#include "ui/services.h"

#include <QPointer>
#include <QWidget>

class DriveList;
class FileList;
class FolderList;
class Form2;
class frmAbout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The selection window: the program starts and ends with it; a blank is picked here.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(Services& services);
    ~Form1() override;
    Q_DISABLE_COPY_MOVE(Form1)

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void nameForScreenReaders();
    void orderTabStops();

    void Form_Load();
    void Form_Unload();
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();

    // Back from the editing window, with the file list showing what was saved there meanwhile.
    void showAgain();
    // The editing window, created hidden when there is none.
    Form2& editingWindow();
    void showEditingWindow(const QString& content);
    void editingWindowUnloaded();

    Services& services_;
    qint16 FileLineCount = 0;
    // The file being read; a click in the file list meanwhile is ignored.
    QString loadingName_;
    QPointer<Form2> form2_;
    QPointer<frmAbout> about_;

    QLabel* Label1;
    QPushButton* Command5;
    QLabel* Label3;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command6;
    FileList* File1;
    QPushButton* Command4;
    QLabel* Label2;
    QLineEdit* Text2;
    QPlainTextEdit* Text1;
    FolderList* Dir1;
    DriveList* Drive1;
};
