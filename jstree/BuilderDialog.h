#pragma once

// What the four builder dialogs share: the outcome members the composer
// reads, OK that either refuses or closes with the text, and how they are
// set up, labelled and painted.

#include "platform/Named.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <Qt>

class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;

namespace jstree {

// A dialog that composes its whole text at OK. Each use is a fresh dialog,
// shown once; the composer reads Cancelled and ResultText after it closes.
class BuilderDialog : public QDialog {
    Q_OBJECT
public:
    bool Cancelled = true; // false only after a successful OK
    QString ResultText;    // the text composed at OK

    // Help, OK and Cancel, as the dialog names them.
    struct ButtonNames {
        const char* help;
        const char* ok;
        const char* cancel;
    };

protected:
    explicit BuilderDialog(QWidget* parent);

    // Resets the controls each time the dialog is shown, after Cancelled
    // and ResultText.
    virtual void FormShow() = 0;
    // The text for what is entered, or "" after telling the author what
    // is missing (the dialog then stays open with all that was entered).
    virtual QString compose() = 0;

    // compose() for a builder: the refusal, if any, goes to the author.
    template <class Values>
    static QString composeFrom(const Values& values, QString (*refusal)(const Values&),
                               QString (*text)(const Values&)) {
        if (const QString message = refusal(values); !message.isEmpty()) {
            platform::Ui::instance().showMessage(message);
            return {};
        }
        return text(values);
    }

    // Sets the dialog up around layout: its name and caption, the close box
    // alone in the title bar, a size its layout gives and the author cannot
    // change. Call last in the constructor.
    void setUp(const char* name, const char* caption, QLayout* layout);
    // Help, OK and Cancel along the bottom, in this order. OK is the default
    // button and composes; Cancel closes; Help opens helpTopic.
    QHBoxLayout* buttonRow(const ButtonNames& names, const char* helpTopic, QPushButton*& help,
                           QPushButton*& ok, QPushButton*& cancel);

    void showEvent(QShowEvent* event) override;

private:
    void okClicked();
};

// A label showing text as it stands.
QLabel* newLabel(QWidget* parent, const char* name, const char* text,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// The instruction at the top: centred and wrapped.
QLabel* newInstruction(QWidget* parent, const char* name, const char* text);
// A bold note.
QLabel* newNote(QWidget* parent, const char* name, const char* text);

// Tab goes from each widget to the next in this list.
void chainTabOrder(const QList<QWidget*>& order);

// An entry box is white while it takes input and silver while it does not.
void paintByState(QWidget& box);

} // namespace jstree
