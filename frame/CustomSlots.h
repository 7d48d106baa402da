#pragma once

#include "frame/Customs.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// What the two custom-button dialogs share: the list of the twelve slots,
// the caption box, the text boxes and the Help, Apply, OK and Cancel
// buttons. A slot chosen in the list shows its stored texts; Apply and OK
// save the chosen slot (Apply then lists the slots afresh, with none
// chosen); with no slot chosen they save nothing.
class CustomSlotsDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QLineEdit* EditCaption;
    QPlainTextEdit* MemoB;
    QPlainTextEdit* MemoA = nullptr; // the HTML dialog's "after" text
    QListWidget* ListBox1;
    QPushButton* Button1; // Apply
    QPushButton* Button2; // OK
    QPushButton* Button3; // Cancel
    QPushButton* Button4; // Help

    // Lists the slots: the stored caption, or "Button" and the number.
    void FillSlotList();
    // Shows slot n (1 to 12) in the boxes; 0 empties the text boxes.
    void ShowSlot(int n);

protected:
    struct Texts {
        const char* objectName;
        const char* title;
        const char* intro;
        const char* beforeLabel;
        const char* afterLabel; // nullptr: no "after" box
        const char* helpTopic;
    };
    CustomSlotsDialog(CustomButtonStore::Family family, const Texts& texts, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    // The chosen slot, 1 to 12, or 0.
    int chosenSlot() const;
    bool saveChosen();
    void Button1Click();
    void Button2Click();

    CustomButtonStore::Family family_;
};
