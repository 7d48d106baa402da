#pragma once

// What the four builder dialogs share: how they are set up, their labels
// and buttons, and the colour of an entry box that may be switched off.

#include <QString>
#include <Qt>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

namespace jstree {

// A component named as its member, so tests and the author's tools find it.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Sets a builder up: its name and caption, only the close box in the title
// bar, and a size that its layout gives and the author cannot change.
void setUpBuilder(QDialog& dialog, const char* name, const char* caption, QLayout* layout);

// A label showing text as it stands.
QLabel* newLabel(QWidget* parent, const char* name, const char* text,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// The instruction at the top: centred and wrapped.
QLabel* newInstruction(QWidget* parent, const char* name, const char* text);
// A bold note.
QLabel* newNote(QWidget* parent, const char* name, const char* text);

QPushButton* newButton(QWidget* parent, const char* name, const char* text);
// Help, OK and Cancel side by side along the bottom, in this order; OK is
// the default button.
QHBoxLayout* buttonRow(QPushButton* help, QPushButton* ok, QPushButton* cancel);

// An entry box is white while it takes input and silver while it does not.
void paintByState(QWidget& box);

// Places a dialog at the centre of its screen.
void centreOnScreen(QWidget& dialog);

} // namespace jstree
