#include "platform/Named.h"

#include <QPushButton>

OkCancelHelp okCancelHelp(QWidget* parent, const QString& okText, bool withHelp) {
    OkCancelHelp buttons;
    buttons.ok = named(new QPushButton(okText, parent), "Button1");
    buttons.cancel = named(new QPushButton(QStringLiteral("&Cancel"), parent), "Button2");
    buttons.help = withHelp ? named(new QPushButton(QStringLiteral("&Help"), parent), "Button3") : nullptr;
    buttons.ok->setDefault(true);
    return buttons;
}
