/*
 * Builds an HTML named anchor from two typed strings and runs the dialog that collects them; the
 * OK button copies both boxes into AnchorName and AnchorText before calling answered().
 */
#include "htmlwiz/Anchor.h"

#include "platform/Named.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace htmlwiz {

QString buildAnchor(const QString& name, const QString& text) {
    return QStringLiteral("<A name=\"") + name + QStringLiteral("\">") + text + QStringLiteral("</A>\r\n");
}

} // namespace htmlwiz

TFormAnchor::TFormAnchor(QWidget* parent)
    : SmallDialog("FormAnchor", QStringLiteral("Create an Anchor"), true, parent) {
    EditName = named(new QLineEdit, "EditName");
    EditText = named(new QLineEdit, "EditText");
    addRow(QStringLiteral("Anchor Name:"), EditName);
    addRow(QStringLiteral("Anchor Text:"), EditText);
    connect(Button1, &QPushButton::clicked, this, &TFormAnchor::Button1Click);
}

void TFormAnchor::showEvent(QShowEvent* event) {
    // Only a show the program asks for clears the boxes and later focuses the name box; a
    // spontaneous show from the window system keeps what was typed. Focus is set after the base
    // handler has run.
    if (!event->spontaneous()) {
        EditName->clear();
        EditText->clear();
    }
    SmallDialog::showEvent(event);
    if (!event->spontaneous())
        EditName->setFocus();
}

void TFormAnchor::Button1Click() {
    AnchorName = EditName->text();
    AnchorText = EditText->text();
    answered();
}
