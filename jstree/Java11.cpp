/*
 * A prompt dialog with seven labelled entries and a check box, plus the function that turns what
 * it collects into JavaScript Array text. setTexts supplies the prompt, the labels and the check
 * box caption, and each show made by the program clears everything. OK copies the entries to Entry
 * and the check box state to Dense. newArrayText then takes the first entry as the array name and
 * the other six as its items.
 */
#include "jstree/Java11.h"

#include "jstree/JavaPrompt.h"
#include "platform/Named.h"
#include "platform/WrappedLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace jstree {

TFormJava11::TFormJava11(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormJava11"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    LabelTop = new platform::WrappedLabel(QString(), this);
    LabelTop->setObjectName(QStringLiteral("LabelTop"));
    LabelTop->setTextFormat(Qt::PlainText);
    QList<PromptEntry> entries;
    // There are seven pairs, matching the sizes of Label, Edit and Entry; they are passed to
    // layOutPromptDialog in this order.
    for (int i = 0; i < 7; ++i) {
        QLabel* label = Label[size_t(i)] = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        QLineEdit* edit = Edit[size_t(i)] = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        entries.append({label, edit});
    }
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // With click focus only, Tab skips the check box; the chain below runs Edit1 to Edit7, then
    // OK, Cancel and Help.
    CheckBox1->setFocusPolicy(Qt::ClickFocus);

    const OkCancelHelp buttons = okCancelHelp(this, QStringLiteral("&OK"));
    Button1 = buttons.ok;
    Button2 = buttons.cancel;
    Button3 = buttons.help;
    connect(Button1, &QPushButton::clicked, this, &TFormJava11::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormJava11::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &showObjectHelp);
    layOutPromptDialog(*this, LabelTop, 345, entries, {CheckBox1}, {Button3, Button1, Button2});

    for (int i = 1; i < 7; ++i)
        setTabOrder(Edit[size_t(i - 1)], Edit[size_t(i)]);
    setTabOrder(Edit[6], Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
}

// labels must hold seven text pointers; the loop indexes both arrays by Label's size.
void TFormJava11::setTexts(const QString& prompt, const std::array<const char*, 7>& labels,
                           const QString& check) {
    LabelTop->setText(prompt);
    for (size_t i = 0; i < Label.size(); ++i)
        Label[i]->setText(QLatin1String(labels[i]));
    CheckBox1->setText(check);
}

void TFormJava11::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    move(408, 182);
    FormShow();
}

void TFormJava11::FormShow() {
    // These are reset on every show, so closing with the close box, which skips both buttons,
    // still reads as cancelled.
    Cancelled = true;
    Dense = false;
    for (QLineEdit* edit : Edit)
        edit->clear();
    CheckBox1->setChecked(false);
    for (QString& entry : Entry)
        entry.clear();
    Edit[0]->setFocus();
}

void TFormJava11::Button1Click() {
    // Entries are copied only here, so Entry stays empty after a cancel.
    Dense = CheckBox1->isChecked();
    Cancelled = false;
    for (size_t i = 0; i < Edit.size(); ++i)
        Entry[i] = Edit[i]->text();
    accept();
}

void TFormJava11::Button2Click() {
    Cancelled = true;
    reject();
}

// With dense set, the non-empty items go inside the parentheses in order: the name a with items x,
// empty and y gives a = new Array("x","y"); followed by CR LF. Otherwise the array is created
// empty and each non-empty item is assigned at its own slot, i - 1, so the same input gives a[0] =
// "x" and a[2] = "y", keeping the gap. Items go between the quotes as typed.
QString newArrayText(const std::array<QString, 7>& entries, bool dense) {
    const QString& name = entries[0];
    QString text = name + QLatin1String(" = new Array(");
    if (dense) {
        bool first = true;
        for (size_t i = 1; i < entries.size(); ++i) {
            if (entries[i].isEmpty())
                continue;
            text += QLatin1String(first ? "\"" : ",\"") + entries[i] + QLatin1Char('"');
            first = false;
        }
        return text + QLatin1String(");\r\n");
    }
    text += QLatin1String(")\r\n");
    for (size_t i = 1; i < entries.size(); ++i)
        if (!entries[i].isEmpty())
            text += name + QStringLiteral("[%1] = \"").arg(i - 1) + entries[i] + QLatin1String("\"\r\n");
    return text;
}

} // namespace jstree
