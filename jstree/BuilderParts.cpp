/*
 * Free helpers that give a builder dialog its setup, labels, buttons, entry colours and placement
 * without a shared base class. Each one returns or changes the widget it is given. None of them
 * connects signals, so each dialog wires its own OK, Cancel and Help.
 */
#include "jstree/BuilderParts.h"

#include <QColor>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace jstree {

void setUpBuilder(QDialog& dialog, const char* name, const char* caption, QLayout* layout) {
    dialog.setObjectName(QLatin1String(name));
    dialog.setWindowTitle(QLatin1String(caption));
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dialog.setLayout(layout);
}

QLabel* newLabel(QWidget* parent, const char* name, const char* text, Qt::Alignment alignment) {
    auto* label = named(new QLabel(QLatin1String(text), parent), name);
    // Plain text means characters in the text are shown literally rather than read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

QLabel* newInstruction(QWidget* parent, const char* name, const char* text) {
    QLabel* label = newLabel(parent, name, text, Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QLabel* newNote(QWidget* parent, const char* name, const char* text) {
    QLabel* label = newLabel(parent, name, text, Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QPushButton* newButton(QWidget* parent, const char* name, const char* text) {
    auto* button = named(new QPushButton(QLatin1String(text), parent), name);
    // The same minimum width for every button keeps a row of short captions even.
    button->setMinimumWidth(81);
    return button;
}

QHBoxLayout* buttonRow(QPushButton* help, QPushButton* ok, QPushButton* cancel) {
    // OK is the default button, so pressing Enter in an entry box presses it.
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(help);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    return row;
}

void paintByState(QWidget& box) {
    static const QColor white(0xFF, 0xFF, 0xFF);
    static const QColor silver(0xC0, 0xC0, 0xC0);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, box.isEnabled() ? white : silver);
    box.setPalette(palette);
}

void centreOnScreen(QWidget& dialog) {
    // This uses the dialog's current size, so call it once the layout has sized the dialog; if
    // there is no screen, nothing moves.
    if (QScreen* screen = dialog.screen())
        dialog.move(screen->geometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

} // namespace jstree
