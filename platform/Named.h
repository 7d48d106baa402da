#pragma once

#include <QLabel>
#include <QObject>

// Gives a component its design name, also as objectName, so that code and
// tests find it by that name.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label with its design name and alignment, showing its text as it is.
inline QLabel* namedLabel(QWidget* parent, const char* name, const QString& text,
                          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = named(new QLabel(text, parent), name);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align);
    return l;
}

class QHBoxLayout;
class QPushButton;

// A dialog's OK, Cancel and Help buttons, however OK is captioned (Apply,
// Send, Remove): every dialog makes its row with okCancelHelp(). OK is the
// default button. help is null when the row has none.
struct OkCancelHelp {
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* help;
};
// The buttons' names (also objectName); help null for a row without Help.
// helpFirst makes Help before the others, so that Tab reaches it first, as
// in a row that begins with it.
struct ButtonNames {
    const char* ok = "Button1";
    const char* cancel = "Button2";
    const char* help = "Button3";
    bool helpFirst = false;
};
// parent may be null when a layout takes the buttons in later.
OkCancelHelp okCancelHelp(QWidget* parent, const QString& okText, const ButtonNames& names = {});
// OK and Cancel at the right of a row of their own, for a row without Help.
QHBoxLayout* okCancelRow(const OkCancelHelp& buttons);
