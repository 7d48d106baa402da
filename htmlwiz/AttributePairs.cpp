/*
 * Turns attribute lists into start-tag text and builds, for a dialog, rows whose check boxes each
 * govern an optional attribute control. add() creates and wires the widgets, and each check box
 * click runs update() over every row. checked() and content() then read the rows back in the order
 * they were added. The pick helpers guard their writes with a WindowWatch on the owner, taken
 * before the picker or colour dialog is shown.
 */
#include "htmlwiz/AttributePairs.h"

#include "services/EditorServices.h"
#include "wizard/WizardFrame.h"
#include "platform/ModalDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace htmlwiz {

// For example, name "width" and value "10" give ` width="10"`.
QString attributeText(const QString& name, const QString& value) {
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + value + QLatin1Char('"');
}

// A value-less attribute is written bare, so {align="left", checked} gives ` align="left"
// checked`.
QString attributeText(const QList<Attribute>& attributes) {
    QString text;
    for (const Attribute& a : attributes)
        text += a.value ? attributeText(a.name, *a.value) : QLatin1Char(' ') + a.name;
    return text;
}

void pickImageInto(EditorServices& editor, QWidget* owner, const ImageBoxes& boxes) {
    const platform::WindowWatch watch(owner);
    const imagepicker::Results picked = editor.ShowImagePicker();
    if (watch.gone())
        return;
    // The answer is written without looking at its contents, so a cancelled pick empties the
    // reference and path as well.
    boxes.ref->setText(picked.ref);
    *boxes.path = picked.path;
    boxes.width->setText(picked.width);
    boxes.height->setText(picked.height);
}

void pickColourInto(EditorServices& editor, QWidget* owner, QLineEdit* box) {
    const platform::WindowWatch watch(owner);
    const QString colour = editor.PickColor();
    if (!watch.gone())
        box->setText(colour);
}

AttributePairs::AttributePairs(EditorServices& editor, QWidget* owner)
    : QObject(owner), editor_(editor), owner_(owner) {}

// Each pair takes the grid's next row: the check box in column 0 and, unless it is a Flag, a line
// in column 1 holding an optional label, the control (stretch 1) and, for Image or Colour, a "..."
// button.
void AttributePairs::add(QGridLayout* grid, std::span<const AttributeRow> pairs) {
    using Kind = AttributeRow::Kind;
    for (const AttributeRow& pair : pairs) {
        Row row{pair, new QCheckBox(QLatin1String(pair.caption)), nullptr, nullptr};
        row.check->setObjectName(QLatin1String(pair.check));
        const int r = grid->rowCount();
        grid->addWidget(row.check, r, 0);
        if (pair.kind != Kind::Flag) {
            auto* line = new QHBoxLayout;
            if (pair.label) {
                auto* label = new QLabel(QLatin1String(pair.label));
                label->setTextFormat(Qt::PlainText);
                line->addWidget(label);
            }
            if (pair.kind == Kind::List) {
                auto* list = new QComboBox;
                // A List with no items string still gets one empty item, since splitting an empty
                // string keeps the empty part.
                list->addItems(QString::fromLatin1(pair.items).split(QLatin1Char('|')));
                row.control = list;
            } else {
                row.control = new QLineEdit;
            }
            row.control->setObjectName(QLatin1String(pair.control));
            line->addWidget(row.control, 1);
            if (pair.kind == Kind::Image || pair.kind == Kind::Colour) {
                // EditBG's button is ButBG.
                QPushButton* button = wizard::dotsButton(qPrintable(
                    QStringLiteral("But") + QLatin1String(pair.control).mid(4)));
                line->addWidget(button);
                row.button = button;
                QWidget* box = row.control;
                // box and kind are captured by value; Image goes to the member pickImage, which
                // also offers the file for copying, and Colour goes to pickColourInto.
                connect(button, &QPushButton::clicked, this, [this, box, kind = pair.kind] {
                    kind == Kind::Image ? pickImage(box)
                                        : pickColourInto(editor_, owner_, qobject_cast<QLineEdit*>(box));
                });
            }
            grid->addLayout(line, r, 1);
        }
        QWidget* control = row.control;
        // Focus moves only into edit boxes: lists are left out, and flags have no control.
        const bool focus = control && pair.kind != Kind::List;
        // clicked comes after the check state has changed, so update() has already enabled the
        // control when the box was turned on; turning it off leaves the control disabled and
        // unfocused.
        connect(row.check, &QCheckBox::clicked, this, [this, control, focus] {
            update();
            if (focus && control->isEnabled())
                control->setFocus(Qt::OtherFocusReason);
        });
        rows_ << row;
    }
}

void AttributePairs::reset() {
    for (const Row& row : rows_) {
        row.check->setChecked(false);
        if (auto* edit = qobject_cast<QLineEdit*>(row.control))
            edit->clear();
        else if (auto* list = qobject_cast<QComboBox*>(row.control))
            list->setCurrentIndex(0);
    }
    // A single update() after every row is cleared leaves every control and button disabled.
    update();
}

void AttributePairs::update() {
    for (const Row& row : rows_) {
        const bool on = row.check->isChecked();
        if (qobject_cast<QLineEdit*>(row.control))
            wizard::WizardFrame::setEntryEnabled(row.control, on);
        else if (row.control)
            row.control->setEnabled(on);
        if (row.button)
            row.button->setEnabled(on);
    }
}

// A Flag row has no control, so its value stays nullopt and attributeText writes it bare. Content
// rows are read by content() instead.
QList<Attribute> AttributePairs::checked() const {
    QList<Attribute> attributes;
    for (const Row& row : rows_) {
        if (!row.check->isChecked() || row.pair.kind == AttributeRow::Kind::Content)
            continue;
        Attribute a{QLatin1String(row.pair.attribute), std::nullopt};
        if (auto* edit = qobject_cast<QLineEdit*>(row.control))
            a.value = edit->text();
        else if (auto* list = qobject_cast<QComboBox*>(row.control))
            a.value = list->currentText();
        attributes << a;
    }
    return attributes;
}

// Only the first checked Content row counts. nullopt means none is checked, while a checked row
// with an empty box gives an empty string.
std::optional<QString> AttributePairs::content() const {
    for (const Row& row : rows_)
        if (row.pair.kind == AttributeRow::Kind::Content && row.check->isChecked())
            return qobject_cast<QLineEdit*>(row.control)->text();
    return std::nullopt;
}

// With duplicate names the row added first wins; nullptr when no check box has the name.
QCheckBox* AttributePairs::check(const QString& name) const {
    for (const Row& row : rows_)
        if (row.check->objectName() == name)
            return row.check;
    return nullptr;
}

// After Cancel the picker's reference is empty: so is the box, and
// nothing is copied.
void AttributePairs::pickImage(QWidget* box) {
    // Unlike pickImageInto, only the reference goes into the box; the sizes are dropped and a
    // non-empty path goes to CopyFileW.
    const platform::WindowWatch watch(owner_);
    const imagepicker::Results picked = editor_.ShowImagePicker();
    if (watch.gone())
        return;
    qobject_cast<QLineEdit*>(box)->setText(picked.ref);
    if (!picked.path.isEmpty())
        editor_.CopyFileW(picked.path);
}

} // namespace htmlwiz
