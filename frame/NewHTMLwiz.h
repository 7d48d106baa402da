#pragma once

#include "wizard/WizardFrame.h"

#include <QStackedWidget> // PageControl: its users turn the pages
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ShellFolderTree;

// The page text of the HTML Page Wizard, apart from its form.
namespace pagewizard {

enum class Script {
    None,   // no SCRIPT element
    Tag,    // an empty SCRIPT element
    Source, // a SCRIPT element with a source file
};

// The answers as typed: nothing is trimmed, escaped or checked. An empty
// box leaves its attribute out.
struct Answers {
    QString title;
    QString image; // background
    QString bgColor, textColor, linkColor, alinkColor, vlinkColor;
    Script script = Script::None;
    QString scriptFile;
    bool projectOpen = false;
    QString projectRoot;
};

struct Page {
    QString text;              // from "<HTML>" to the end comment, CR LF lines
    bool copyImage = false;    // a background attribute was written
    bool copyScript = false;   // a SCRIPT element with a source was written
    bool missingSource = false; // a source file was asked for but not given
};

Page buildPage(const Answers& answers);

// What the author is told when a source file was asked for but not given;
// the page is made without a SCRIPT element.
inline const QString kMissingSource = QStringLiteral(
    "You did not select a source file for the JavaScript!\r\nYou can type in a JavaScript File in "
    "the support files\n section. Be sure to include brackets.");

} // namespace pagewizard

// The HTML Page Wizard: five pages of answers, then a new page in a new
// document tab (TFrameForm::HWizard). Inside a project it starts in the
// project folder and files the page and its support files into the
// project; without one it offers to copy the support files beside the page.
class TNewHWiz : public wizard::WizardFrame {
    Q_OBJECT
public:
    explicit TNewHWiz(QWidget* parent = nullptr);

    // Filled by GetWiz and the browse buttons.
    QString PageText;
    QString ImageFilePath;  // the background chosen in the image picker, "" when typed
    QString ScriptFilePath; // the source file chosen in JSDialog, "" when typed
    bool CopyImage = false;
    bool CopyScript = false;

    // Builds PageText from the answers.
    void GetWiz();

    QLineEdit* EditTitle;
    QLineEdit* Editimg;
    QPushButton* BrowseBut;
    QLineEdit *EditBGCL, *EditTCL, *EditLCL, *EditALCL, *EditVLCL;
    QPushButton *ButBGCL, *ButTCL, *ButLCL, *ButALCL, *ButVLCL;
    QRadioButton *Radio1, *Radio2, *Radio3;
    QLabel* Label14;
    QLineEdit* EditJS;
    QPushButton* ButJS;
    ShellFolderTree* DirBox1;
    QLineEdit* EditDir;
    QLineEdit* EditName;

protected:
    void FormShow() override;
    // The source file's box follows the radio buttons.
    void SetControls() override;
    void FinishBClick() override;

private:
    void BrowseButClick();
    void ButJSClick();
};
