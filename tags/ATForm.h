#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

class EditorServices;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What a row's browse button fetches.
enum BrowseKinds : int {
    BrowseNone = 0,
    BrowseImage = 1,  // the shared image picker
    BrowseColour = 2, // the colour dialog
    BrowseSound = 3,  // a sound file
    BrowseFile = 4,   // any file
};

// The Attribute Assistant: a title line and twelve labelled rows (the URL
// combo box C1, the combo boxes C2 and C3, the edit boxes E4 to E12), with a
// browse button beside C1 and beside each edit box. It knows no tag: the tag
// builder titles it, takes the rows it needs (UseRow), sets the help
// keyword, shows it through platform::Ui and then reads Cancelled and the
// results. The form fills C1's list from the URL history and pushes C1's
// text onto it on Apply.
class TAttForm : public QDialog {
    Q_OBJECT
public:
    explicit TAttForm(EditorServices& services, QWidget* parent = nullptr);

    // Results, read after the form has closed.
    std::array<QString, 13> Answers; // index = row 1 to 12: its text at Apply
    QString ChosenPath;   // the file last chosen with a row's browse button
    QString ChosenHeight; // the size of the image last chosen with the picker
    QString ChosenWidth;
    quint8 Cancelled = 0; // 1 when left by anything but Apply

    QString HelpKeyword;
    std::array<int, 13> BrowseKind{}; // index = row 4 to 12

    // Enables row (1 to 12) and writes its label (a null label keeps the
    // row's own), the list of C2 or C3, and what its browse button fetches.
    void UseRow(int row, const QString& label, const QStringList& items = {},
                int browse = BrowseNone);
    // The row's combo box or edit box.
    QWidget* RowControl(int row) const;
    QString RowText(int row) const;

    QLabel* TitleLB;
    std::array<QLabel*, 13> L{}; // L[1] to L[12]
    QComboBox* C1;
    QComboBox* C2;
    QComboBox* C3;
    std::array<QLineEdit*, 13> E{}; // E[4] to E[12]
    QPushButton* Button1;
    std::array<QPushButton*, 13> B{}; // B[4] to B[12]
    QPushButton* ButHelp;
    QPushButton* BApply;
    QPushButton* BCancel;

public slots:
    // Cancel, Esc and the window's close all leave without answers.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void StartUp();
    void GetUrls();
    void BApplyClick();
    void SetUrls();
    void BrowseClick(int row);
    void Button1Click();
    void ButHelpClick();

    EditorServices& services_;
};
