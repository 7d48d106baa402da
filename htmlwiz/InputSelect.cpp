/*
 * Builds the selection list field dialog, which adds an Options group under the shared field
 * properties. options_ holds the option lines: Add builds one from the value, text and Selected,
 * and Delete removes the current row. After each change, showOptions redraws Grid1 from options_,
 * and answers() hands options_ over with the base field answers.
 */
#include "htmlwiz/InputSelect.h"

#include "platform/Named.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormInputSelect::TFormInputSelect(EditorServices& editor, QWidget* parent) : FieldDialog(editor, htmlwiz::kSelectField, parent) {
    auto* group = new QGroupBox(QStringLiteral("Options"));
    auto* grid = new QGridLayout(group);
    Grid1 = named(new QListWidget, "Grid1");
    // Tall enough for six lines of the list's font.
    Grid1->setFixedHeight(Grid1->fontMetrics().lineSpacing() * 6);
    EditOpValue = named(new QLineEdit, "EditOpValue");
    EditOpText = named(new QLineEdit, "EditOpText");
    CheckSel = named(new QCheckBox(QStringLiteral("Selected")), "CheckSel");
    Button3 = named(new QPushButton(QStringLiteral("&Add")), "Button3");
    Button4 = named(new QPushButton(QStringLiteral("&Delete")), "Button4");
    for (QPushButton* b : {Button3, Button4})
        b->setAutoDefault(false);
    grid->addWidget(Grid1, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Value:")), 1, 0);
    grid->addWidget(EditOpValue, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Text:")), 1, 2);
    grid->addWidget(EditOpText, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckSel);
    buttons->addStretch(1);
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    grid->addLayout(buttons, 2, 0, 1, 4);
    body()->addWidget(group);
    connect(Button3, &QPushButton::clicked, this, &TFormInputSelect::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormInputSelect::Button4Click);
}

void TFormInputSelect::FormShow() {
    // Each show starts with a single empty line in the list.
    options_ = QStringList{QString()};
    EditOpValue->clear();
    EditOpText->clear();
    CheckSel->setChecked(false);
    showOptions();
}

void TFormInputSelect::showOptions() {
    // The row is read before clear(), which drops it, and is then clamped to the new last row; so
    // after row 2 of three is deleted and two lines remain, row 1 is selected.
    const int current = std::max(Grid1->currentRow(), 0);
    Grid1->clear();
    Grid1->addItems(options_);
    Grid1->setCurrentRow(std::min(current, int(options_.size()) - 1));
}

void TFormInputSelect::Button3Click() {
    htmlwiz::addToList(options_, htmlwiz::buildOption(EditOpValue->text(), EditOpText->text(), CheckSel->isChecked()));
    showOptions();
    EditOpValue->clear();
    EditOpText->clear();
    CheckSel->setChecked(false);
    // The boxes are emptied and focus goes back to the value box, ready for the next option.
    EditOpValue->setFocus();
}

void TFormInputSelect::Button4Click() {
    htmlwiz::deleteFromList(options_, Grid1->currentRow());
    showOptions();
    EditOpValue->clear();
    EditOpText->clear();
}

htmlwiz::FieldAnswers TFormInputSelect::answers() const {
    htmlwiz::FieldAnswers a = FieldDialog::answers();
    a.options = options_;
    return a;
}
