#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ShellFolderTree;

// The New Site Project dialog: the folder, name and root URL of a new site.
// OK creates the folder with its js-bin, cgi-bin and images sub-folders and
// hands over to TFrameForm::HProject, which writes the project file and
// starts the page wizard.
class TFormHP : public QDialog {
    Q_OBJECT
public:
    explicit TFormHP(QWidget* parent = nullptr);

    ShellFolderTree* DirBox1;
    QLineEdit* EditDir;
    QLineEdit* EditName;
    QCheckBox* Check1;
    QLineEdit* EditURL;
    QPushButton* ButOK;
    QPushButton* ButCancel;
    QPushButton* HelpBut;

    // EditURL := the "file:" URL of folder, for a site tested on the local
    // drive.
    void ParseURL(const QString& folder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DirBox1Change(const QString& folder);
    void EditDirKeyUp();
    void Check1Click();
    void ButOKClick();
};
