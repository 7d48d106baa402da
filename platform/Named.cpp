/*
 * Makes a dialog's OK, Cancel and optional Help buttons under their design names, and lays OK and
 * Cancel at a row's right.
 */
#include "platform/Named.h"

#include <QHBoxLayout>
#include <QPushButton>

OkCancelHelp okCancelHelp(QWidget* parent, const QString& okText, const ButtonNames& names) {
    const auto button = [parent](const QString& text, const char* name) {
        return named(new QPushButton(text, parent), name);
    };
    OkCancelHelp buttons{};
    // Creating Help before or after the others sets its place in the Tab order.
    if (names.help && names.helpFirst)
        buttons.help = button(QStringLiteral("&Help"), names.help);
    buttons.ok = button(okText, names.ok);
    buttons.cancel = button(QStringLiteral("&Cancel"), names.cancel);
    if (names.help && !names.helpFirst)
        buttons.help = button(QStringLiteral("&Help"), names.help);
    buttons.ok->setDefault(true);
    return buttons;
}

QHBoxLayout* okCancelRow(const OkCancelHelp& buttons) {
    auto* row = new QHBoxLayout;
    // Help, if made, is not placed here.
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    return row;
}
