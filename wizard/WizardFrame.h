#pragma once

// The page frame of Quillomatic's multi-page wizards: the side panel with
// the picture and the wizard's title, a stack of pages without visible
// tabs, and Help, Next, Back, Finish and Cancel along the bottom. The HTML
// wizards (htmlwiz/), the JavaScript wizards (jswiz/) and the main window's
// page wizard (frame/) all stand on it, so it lives in a library of its own
// that none of them owns.
//
// How a wizard uses it:
//
//     class TFormLinkWiz : public wizard::WizardFrame {
//     public:
//         explicit TFormLinkWiz(EditorServices& editor, QWidget* parent = nullptr)
//             : WizardFrame(editor, {"FormLinkWiz", "Hyperlink Wizard", "IDH_linkwiz"}, parent) {
//             QGridLayout* tab1 = addPage("This Wizard will help you ...");   // Tab1
//             RadioText = named(new QRadioButton(...), "RadioText");
//             tab1->addWidget(RadioText, tab1->rowCount(), 0, 1, -1);
//             drives(RadioText);                    // a click runs SetControls()
//             ...
//             endPage(tab1, "Click Next to continue.");
//             ComboURL = editableCombo("ComboURL"); // typed text kept as typed
//             browseButton("ButBrowse", ComboURL); // "..." through the open dialog
//             pair(CheckExp, EditExp);             // check box enables its box
//         }
//     protected:
//         void FormShow() override {               // each time it is shown
//             GetUrls(ComboURL);
//             ... the wizard's defaults ...
//             SetControls();
//         }
//         void SetControls() override { setEntryEnabled(EditWidth, RadioButton->isChecked()); }
//         void FinishBClick() override {
//             if (EditText->text().isEmpty())
//                 return platform::Ui::instance().showMessage("..."); // stays open
//             editor().InsertText(htmlwiz::buildLink(answers())); // a plain function
//             closeWizard();
//         }
//     };
//
// The opener runs the wizard in a platform::ModalDialog (the rule of a
// dialog's life); nothing is read back: Finish delivers the text through
// EditorServices and closes. Cancel, Esc and the close box close without
// output. Every close runs FormClose() first. A service that asks the
// author (the image picker, the colour or open dialog) or a dialog the
// wizard opens runs a nested loop: check with a QPointer that the wizard
// still exists before touching it afterwards.
//
// The frame keeps the navigation buttons in step with the page shown,
// whatever moved it there (Next, Back, Ctrl+Tab and Ctrl+Shift+Tab, which
// wrap around and work wherever the focus is): Back is off on the first
// page, Finish on only on the last, Next on everywhere but the last. Next
// is the only default button, so Enter moves on and does nothing on the
// last page; a disabled button's mnemonic does nothing either. The window
// takes the size its pages need at the current font and is not resizable.

#include "services/EditorServices.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QString>
#include <initializer_list>
#include <optional>

class QAbstractButton;
class QGroupBox;
class QRadioButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace wizard {

// A "..." button, as narrow as its text allows; Enter never presses it.
QPushButton* dotsButton(const char* name);

struct Setup {
    const char* objectName; // the form's name without its T: "FormLinkWiz"
    const char* caption;    // window caption
    const char* helpKeyword;
    const char* sideTitle = nullptr; // the title over the picture; nullptr: the caption
    enum class Bevel { Lowered, Raised } bevel = Bevel::Lowered; // of the side panel
    // Where the window opens on the screen; centred when not given.
    std::optional<QPoint> position = std::nullopt;
};

class WizardFrame : public QDialog {
    Q_OBJECT
public:
    WizardFrame(EditorServices& editor, const Setup& setup, QWidget* parent = nullptr);
    // For the main window's own wizard, which a test may make without the
    // window: with no services the side panel has no picture, and the
    // wizard must not use editor(), browseButton() or GetUrls().
    WizardFrame(EditorServices* editor, const Setup& setup, QWidget* parent = nullptr);

    QStackedWidget* PageControl; // the pages, no tabs
    QPushButton* NextB;
    QPushButton* BackB;
    QPushButton* FinishB;
    QPushButton* CancelB;
    QPushButton* HelpB;
    QFrame* Panel1;
    QLabel* Image1;
    QLabel* Label6;

    // The page shown, from 0; and the page named "Tab<n>" (n from 1).
    int currentPage() const;
    QWidget* page(int n) const;

    // Ends the wizard (modal result Rejected, as every close); Finish calls
    // it once the text is delivered.
    void closeWizard();

    // Entry boxes (edits, memos) show their state by colour as well.
    static const QColor kEnabledColor;  // white
    static const QColor kDisabledColor; // silver
    // Enables or disables an entry box and colours it. Its text stays.
    static void setEntryEnabled(QWidget* box, bool enabled);

protected:
    EditorServices& editor() const { return *editor_; }

    // ---- building the pages (in the constructor) ----

    // Adds the next page, "Tab1", "Tab2" ..., with its explanation at the
    // top (none when text is empty), and returns its layout: a grid whose
    // rows the wizard fills from rowCount().
    QGridLayout* addPage(const QString& text = QString(), const char* labelName = nullptr);
    // The page's last line ("Click Next to continue."), at its foot.
    void endPage(QGridLayout* page, const QString& text, const char* labelName = nullptr);
    // A word-wrapped label of plain text.
    static QLabel* textLabel(const QString& text, const char* name = nullptr);
    // A row of the page: a caption, the box, and a widget after it
    // (a "..." button) when given.
    static void addRow(QGridLayout* page, const QString& caption, QWidget* box,
                       QWidget* after = nullptr);
    // An editable combo box that keeps what the author types exactly: no
    // completion, nothing added to its list.
    static QComboBox* editableCombo(const char* name);
    // A "..." button that fills box through the window's open dialog: the
    // file's path within the open project, else its bare name. Cancel
    // leaves the box as it was. box is a QLineEdit or an editable QComboBox.
    QPushButton* browseButton(const char* name, QWidget* box);
    // A check box of a pair: a click runs SetControls(), then puts the
    // caret into box when it is now enabled (not when focusBox is false).
    void pair(QCheckBox* check, QWidget* box, bool focusBox = true);
    // A radio button or check box that others depend on: a click runs
    // SetControls() and moves no focus.
    void drives(QAbstractButton* button);
    // A titled group of radio buttons, one under the other, each driving
    // SetControls().
    QGroupBox* radioGroup(const char* name, const QString& title, std::initializer_list<QRadioButton*> radios);

    // ---- at run time ----

    // Fills a URL box from the URL history: its list cleared, then "url0"
    // to "url9" (the newest first), missing ones as empty items; the text
    // stays empty.
    void GetUrls(QComboBox* box);

    // ---- what the wizard adds ----

    // Each time the wizard is shown, after the frame has shown Tab1 with
    // its buttons: the wizard's defaults.
    virtual void FormShow() {}
    // The enabling routine: the state of every dependent control.
    virtual void SetControls() {}
    // The output step: checks, delivers and calls closeWizard(), or tells
    // the author what is missing and returns with the wizard still open.
    virtual void FinishBClick() = 0;
    // On every close, Finish and Cancel alike.
    virtual void FormClose() {}

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public:
    void done(int result) override;

private:
    void PageControlChange();
    void NextBClick();
    void BackBClick();
    void HelpBClick();
    void focusFirstControl();
    friend class FramePage;
    // The width of every page: the widest page's minimum, and at least
    // what the explanations need to read well at the window's font.
    int pageWidth() const;

    EditorServices* editor_;
    QString helpKeyword_;
    std::optional<QPoint> position_;
};

} // namespace wizard
