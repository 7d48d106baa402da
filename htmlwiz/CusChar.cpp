/*
 * Builds the custom character picker: a single-selection icon list holding one character for each
 * value from 161 to 255. OK or a double-click on an item copies the selected item's text into
 * ChosenChar and answers. With nothing selected, the dialog rejects instead. ChosenChar is cleared
 * on each show the program itself makes, so a reopened picker never carries an earlier answer.
 */
#include "htmlwiz/CusChar.h"

#include "platform/Named.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace htmlwiz {

QStringList customCharacters() {
    QStringList characters;
    // The bounds are inclusive, which gives 95 one-character strings in rising order.
    for (int value = 161; value <= 255; ++value)
        characters << QString(QChar(value));
    return characters;
}

} // namespace htmlwiz

TFormCusChar::TFormCusChar(QWidget* parent)
    : SmallDialog("FormCusChar", QStringLiteral("Custom Characters"), false, parent) {
    ListView1 = named(new QListWidget, "ListView1");
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setMovement(QListView::Static);
    ListView1->setResizeMode(QListView::Adjust);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont font = ListView1->font();
    // The font is only ever raised: a 10-pixel font becomes 13, and a 16-pixel font stays 16.
    font.setPixelSize(std::max(13, QFontInfo(font).pixelSize()));
    ListView1->setFont(font);
    ListView1->addItems(htmlwiz::customCharacters());
    // Room for the characters in rows of twelve, whatever the font.
    const int cell = ListView1->fontMetrics().height() * 2;
    // The cell is two line heights square. With a 16-pixel line height the cell is 32, so the list
    // asks for at least 32*12+24 = 408 by 32*8 = 256 pixels.
    ListView1->setGridSize(QSize(cell, cell));
    ListView1->setMinimumSize(cell * 12 + 24, cell * 8);
    body()->addWidget(ListView1, 0, 0);
    connect(Button1, &QPushButton::clicked, this, &TFormCusChar::Button1Click);
    connect(ListView1, &QListWidget::itemDoubleClicked, this, &TFormCusChar::Button1Click);
}

void TFormCusChar::showEvent(QShowEvent* event) {
    // Only shows the program asks for clear the answer. A spontaneous show, sent by the window
    // system, keeps it.
    if (!event->spontaneous())
        ChosenChar.clear();
    SmallDialog::showEvent(event);
}

void TFormCusChar::Button1Click() {
    const QList<QListWidgetItem*> chosen = ListView1->selectedItems();
    // The double-click signal lands here too. With no selection the dialog rejects and ChosenChar
    // stays as the show left it, empty.
    if (chosen.isEmpty())
        return reject();
    ChosenChar = chosen.first()->text();
    answered();
}
