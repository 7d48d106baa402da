/*
 * Builds the start tag of one table row or cell from a set of optional attributes. RowCellDialog
 * lays out attribute pairs from a shared table, cut to the first four for rows. On Apply it writes
 * the tag into the string that the subclass's result() names. TFormRowAtt and TFormCellAtt differ
 * only in that choice, their object names and their titles.
 */
#include "htmlwiz/RowCellAtt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace htmlwiz {

namespace {

using Kind = AttributeRow::Kind;

// Rows take the first four, cells all eight, in this order.
constexpr AttributeRow kPairs[] = {
    {"CheckAlign", "Horizontal Alignment", Kind::List, "align", "ComboAlign", nullptr, "center|char|justify|left|right"},
    {"CheckVAlign", "Vertical Alignment", Kind::List, "valign", "ComboVAlign", nullptr, "baseline|bottom|middle|top"},
    {"CheckBG", "Background Image", Kind::Image, "background", "EditBG"},
    {"CheckColor", "Background Color", Kind::Colour, "bgcolor", "EditColor"},
    {"CheckColSpan", "Column Span", Kind::Edit, "colspan", "EditColSpan", "Columns:"},
    {"CheckRowSpan", "Row Span", Kind::Edit, "rowspan", "EditRowSpan", "Rows:"},
    {"CheckWidth", "Cell Width", Kind::Edit, "width", "EditWidth", "Value in Pixels:"},
    {"CheckHeight", "Cell Height", Kind::Edit, "height", "EditHeight", "Value in Pixels:"},
};
// Rows stop after background colour; the span, width and height pairs belong to cells only.
constexpr size_t kRowPairs = 4;

QString startTag(const char* tag, const QList<Attribute>& attributes) {
    // Four blanks indent the tag for the tables wizard; attributeText supplies everything between
    // the tag name and ">".
    return QStringLiteral("    <") + QLatin1String(tag) + attributeText(attributes) + QStringLiteral(">\r\n");
}

} // namespace

QString buildRowTag(const QList<Attribute>& attributes) {
    return startTag("TR", attributes);
}

QString buildCellTag(const QList<Attribute>& attributes) {
    return startTag("TD", attributes);
}

RowCellDialog::RowCellDialog(EditorServices& editor, bool cell, QWidget* parent)
    : AnswerDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), cell_(cell) {
    auto* group = new QGroupBox(cell ? QStringLiteral("Cell Attributes") : QStringLiteral("Row Attributes"));
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    pairs_ = new AttributePairs(editor, this);
    // std::span cuts the view of kPairs to the count wanted; a cell takes all eight.
    pairs_->add(grid, std::span(kPairs).first(cell ? std::size(kPairs) : kRowPairs));
    QHBoxLayout* buttons = okCancelButtons(QStringLiteral("&Apply"), Button1, Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // result() is pure virtual, so it is called here at click time, when the subclass's override
    // exists, and not in this constructor.
    connect(Button1, &QPushButton::clicked, this, [this] {
        result() = cell_ ? buildCellTag(pairs_->checked()) : buildRowTag(pairs_->checked());
        answered();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void RowCellDialog::showEvent(QShowEvent* event) {
    // A show the program asks for empties the stored tag and resets the pairs before AnswerDialog
    // marks the dialog cancelled again.
    if (!event->spontaneous()) {
        result().clear();
        pairs_->reset();
    }
    AnswerDialog::showEvent(event);
}

} // namespace htmlwiz

TFormRowAtt::TFormRowAtt(EditorServices& editor, QWidget* parent) : RowCellDialog(editor, false, parent) {
    setObjectName(QStringLiteral("FormRowAtt"));
    setWindowTitle(QStringLiteral("Set Row Attributes"));
}

TFormCellAtt::TFormCellAtt(EditorServices& editor, QWidget* parent) : RowCellDialog(editor, true, parent) {
    setObjectName(QStringLiteral("FormCellAtt"));
    setWindowTitle(QStringLiteral("Set Individual Cell Attributes"));
}
