#pragma once

#include "jstree/JsItems.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jstree {

// The prompt dialogs of the JavaScript tree: up to four one-line entries,
// two radio buttons, or both. The nine classes (TFormJava1, 2, 4, 5, 7, 8,
// 13, 14 and 15) differ only in their controls and layout, which come from
// a table; the item that opens one sets its texts and reads the result
// members after it has closed. The dialog checks and changes nothing that
// was typed.
class TFormJavaPrompt : public QDialog {
    Q_OBJECT
public:
    // dialog is one of the nine prompt classes.
    explicit TFormJavaPrompt(JavaDialog dialog, QWidget* parent = nullptr);

    static bool isPrompt(JavaDialog dialog);
    // The class's number of entries, and whether it has the radio buttons.
    static int entryCount(JavaDialog dialog);
    static bool hasRadios(JavaDialog dialog);

    // The item's texts: the prompt, the label beside each entry (where the
    // class has one) and the radio captions. The caption is the window title.
    void setTexts(const QString& prompt, const std::array<const char*, 7>& labels,
                  const std::array<const char*, 2>& radios);

    // Components, null where the class has none.
    QLabel* LabelTop = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QRadioButton* Radio1 = nullptr;
    QRadioButton* Radio2 = nullptr;
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel
    QPushButton* Button3 = nullptr; // Help

    // Results, read after the dialog has closed.
    QString Entry1, Entry2, Entry3, Entry4;
    int Choice = 0;        // 1: Radio1 was selected at OK, 2: Radio2
    bool Cancelled = true; // false only after OK

    // The results as the composer reads them.
    Answers answers() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    std::array<QLineEdit*, 4> edits_{};
    std::array<QLabel*, 4> entryLabels_{};
    QLabel* prompt_ = nullptr;
    bool centreOnDesktop_ = false;
};

// The help topic of the prompt dialogs and the New Array dialog.
void showObjectHelp();

// An entry box and the label to its left (null for none).
struct PromptEntry {
    QLabel* label;
    QLineEdit* edit;
};

// The arrangement of the prompt dialogs and the New Array dialog: the
// prompt (a platform::WrappedLabel) across the top, at least promptWidth
// wide; each entry box
// with its label to its left; the controls of below under the boxes; Help,
// OK and Cancel (buttons, in that order) along the bottom. The dialog takes
// the size its texts need at the current font and keeps it.
void layOutPromptDialog(QDialog& dialog, QLabel* prompt, int promptWidth, const QList<PromptEntry>& entries,
                        const QList<QWidget*>& below, const std::array<QPushButton*, 3>& buttons);

} // namespace jstree
