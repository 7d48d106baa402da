/*
 * Makes a dialog's value widgets as children of owner and later finds them again by objectName to
 * lay them out, refill their lists and read their texts. The constructor creates the switches,
 * then the controls, and then fills every switched box. inGroups or inRows then places the widgets
 * and records tabOrder_, so chainTabOrder only has something to link after one of them has run.
 * Each name a switch or control uses must be unique within owner, and the caller's vectors behind
 * the spans must outlive this object, since the lambdas hold references into them.
 */
#include "styles/ValueControls.h"

#include "services/EditorServices.h"
#include "platform/ComboBox.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "wizard/WizardFrame.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace styles {

ValueControls::ValueControls(EditorServices& editor, std::span<const ValueControl> controls,
                             std::span<const ListSwitch> switches, QWidget* owner)
    : QObject(owner), editor_(editor), controls_(controls), switches_(switches), owner_(owner) {
    // The switches first, so that each precedes its boxes for Tab.
    for (const ListSwitch& s : switches_) {
        if (s.checkBox) {
            const SwitchPosition& p = s.positions.front();
            auto* check = named(new QCheckBox(QLatin1String(p.caption), owner), p.name);
            // s refers to an element of the caller's vector. A click refills the boxes from the
            // check box's new state.
            connect(check, &QCheckBox::clicked, this, [this, &s] { fill(s); });
            continue;
        }
        // Each switch is exclusive on its own, wherever the layout puts its
        // buttons.
        auto* group = new QButtonGroup(this);
        for (const SwitchPosition& p : s.positions) {
            auto* radio = named(new QRadioButton(QLatin1String(p.caption), owner), p.name);
            group->addButton(radio);
            // Only the first position starts checked. setChecked emits no clicked signal, so the
            // lists are first filled by the loop at the end of the constructor.
            radio->setChecked(&p == &s.positions.front());
            connect(radio, &QRadioButton::clicked, this, [this, &s] { fill(s); });
        }
    }
    for (const ValueControl& c : controls_) {
        if (c.kind == ControlKind::ValueBox) {
            QComboBox* box = named(platform::editableComboBox(owner), c.name);
            // A box whose list a switch chooses has None here and stays empty until that fill.
            refill(*box, entries(c.list));
            continue;
        }
        auto* edit = named(new QLineEdit(owner), c.name);
        QPushButton* button = wizard::dotsButton(c.button);
        button->setParent(owner); // found by name before it is laid out
        // The pickers run nested loops; the dialog may be gone afterwards.
        if (c.kind == ControlKind::ColorEdit) {
            // A cancelled colour dialog gives "", which empties the edit.
            connect(button, &QPushButton::clicked, this, [this, edit] {
                // The edit pointer is used only when the watch shows that the owner survived the
                // colour dialog's nested loop.
                const platform::WindowWatch watch(owner_);
                const QString colour = editor_.PickColor();
                if (!watch.gone())
                    edit->setText(colour);
            });
        } else {
            connect(button, &QPushButton::clicked, this, [this, edit] {
                const platform::WindowWatch watch(owner_);
                const imagepicker::Results chosen = editor_.ShowImagePicker();
                if (watch.gone())
                    return;
                // The edit takes the picker's reference form, while the picked path goes to
                // CopyFileW.
                edit->setText(chosen.ref);
                editor_.CopyFileW(chosen.path);
            });
        }
    }
    // This runs last because fill looks up the boxes by name, and they exist only once the loop
    // above has run.
    for (const ListSwitch& s : switches_)
        fill(s);
}

void ValueControls::fill(const ListSwitch& s) {
    // The first checked position decides. When none is checked, as with a cleared check box,
    // uncheckedList is offered: the font-family switch unchecked gives ScreenFonts.
    ValueList list = s.uncheckedList;
    for (const SwitchPosition& p : s.positions) {
        if (owner_->findChild<QAbstractButton*>(QLatin1String(p.name))->isChecked()) {
            list = p.list;
            break;
        }
    }
    // The entries are built once and shared by every box the switch serves. refill keeps each
    // box's own text.
    const QStringList offered = entries(list);
    for (const char* name : s.boxes)
        refill(*owner_->findChild<QComboBox*>(QLatin1String(name)), offered);
}

void ValueControls::addSwitch(QGridLayout& grid, const ListSwitch& s) {
    // Two buttons to a row.
    const int top = grid.rowCount();
    for (size_t k = 0; k < s.positions.size(); ++k) {
        auto* button = owner_->findChild<QAbstractButton*>(QLatin1String(s.positions[k].name));
        // Each button spans two of the four columns. With four positions they fill (top,0),
        // (top,2), (top+1,0) and (top+1,2).
        grid.addWidget(button, top + int(k / 2), int(k % 2) * 2, 1, 2);
        tabOrder_ << button;
    }
}

// Each control gets a new row of the four-column grid. The label, if any, takes column 0; the
// control runs to column 2 when a button takes column 3, or to column 3 otherwise. A labelled box
// therefore spans columns 1 to 3, and an unlabelled colour edit spans columns 0 to 2 with its
// button at 3.
void ValueControls::addControl(QGridLayout& grid, const ValueControl& c) {
    const int row = grid.rowCount();
    QWidget* control = owner_->findChild<QWidget*>(QLatin1String(c.name));
    int column = 0;
    if (c.label) {
        auto* label = new QLabel(QLatin1String(c.label), owner_);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(control);
        grid.addWidget(label, row, column++);
    }
    // The control is recorded before its button, so Tab reaches the edit first.
    tabOrder_ << control;
    if (c.button) {
        grid.addWidget(control, row, column, 1, 3 - column);
        tabOrder_ << owner_->findChild<QWidget*>(QLatin1String(c.button));
        grid.addWidget(tabOrder_.last(), row, 3);
    } else {
        grid.addWidget(control, row, column, 1, 4 - column);
    }
}

QList<QGroupBox*> ValueControls::inGroups() {
    QList<QGroupBox*> groups;
    QGridLayout* grid = nullptr;
    for (const ValueControl& c : controls_) {
        // A first control without a group still gets a box, one with no caption, so grid is never
        // null below.
        if (c.group || !grid) {
            groups << new QGroupBox(QLatin1String(c.group), owner_);
            grid = new QGridLayout(groups.last());
        }
        // A switch without a group of its own goes into the grid just before its first box, as
        // CheckFamily does above ComboFamily.
        for (const ListSwitch& s : switches_)
            if (!s.group && QLatin1String(s.boxes.front()) == QLatin1String(c.name))
                addSwitch(*grid, s);
        addControl(*grid, c);
    }
    // Switches with their own groups come after all the control groups. The margin dialog's "Unit
    // Type" becomes the sixth box, at row 2, column 1 in RuleDialog's pairing.
    for (const ListSwitch& s : switches_) {
        if (!s.group)
            continue;
        groups << new QGroupBox(QLatin1String(s.group), owner_);
        addSwitch(*new QGridLayout(groups.last()), s);
    }
    // A group taller than its controls, beside a taller one, keeps them
    // at its top.
    for (QGroupBox* group : groups) {
        // The cast holds because every box made above was given a QGridLayout.
        auto* rows = static_cast<QGridLayout*>(group->layout());
        // The stretch goes to the first unused row.
        rows->setRowStretch(rows->rowCount(), 1);
    }
    return groups;
}

void ValueControls::inRows(QGridLayout& grid) {
    // In a single grid the switches take the top rows, and tabOrder_ follows that same order.
    for (const ListSwitch& s : switches_)
        addSwitch(grid, s);
    for (const ValueControl& c : controls_)
        addControl(grid, c);
}

void ValueControls::chainTabOrder(QWidget* before, QWidget* after) {
    QWidget* previous = before;
    for (QWidget* w : std::as_const(tabOrder_)) {
        // Consecutive widgets are linked pairwise. A null before leaves the first widget unlinked
        // from behind, and a null after leaves the last widget unlinked onward.
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    if (previous && after)
        QWidget::setTabOrder(previous, after);
}

QString ValueControls::text(const char* name) const {
    const QString n = QLatin1String(name);
    // A value box is looked for first, and any other control is taken to be a line edit of that
    // name.
    if (auto* box = owner_->findChild<QComboBox*>(n))
        return box->currentText();
    return owner_->findChild<QLineEdit*>(n)->text();
}

QList<Declaration> ValueControls::declarations() const {
    QList<Declaration> all;
    // Every control yields a declaration, empty text included. Only the image edit is marked Url;
    // all others are Plain.
    for (const ValueControl& c : controls_)
        all << Declaration{QLatin1String(c.property), text(c.name),
                           c.kind == ControlKind::ImageEdit ? ValueForm::Url : ValueForm::Plain};
    return all;
}

} // namespace styles
