/*
 * Builds an HTML table skeleton from what the author sets in a five-page wizard and inserts it
 * into the editor. SizeGrid holds the column and row counts, which change by dragging or through
 * the four buttons; each change emits sizeChanged, which resizes the two TagGridModel grids that
 * show the stored row and cell tags. Double-clicking a row or cell opens an attribute dialog, and
 * its tag is kept in rowTags_ or cellTags_, keyed by position and not dropped when the table
 * shrinks. At Finish, answers() gathers the size, the table attributes, the caption and the tags
 * inside the current size, and buildTable turns them into text.
 */
#include "htmlwiz/TableWiz.h"

#include "htmlwiz/RowCellAtt.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace htmlwiz {

namespace {

// One table cell in the sizing grid is this many pixels wide and high; tableSizeAt divides pointer
// positions by the same values, so drawing and dragging agree.
constexpr int kCellWidth = 30;
constexpr int kCellHeight = 15;
constexpr int kGridColumns = 10; // the sizing grid shows this many of each
constexpr int kGridRows = 10;

// These are the default lines for a row or cell that has no stored tag; the end tags are always
// these, whatever start tag was stored.
const QString kRow = QStringLiteral("    <TR>\r\n");
const QString kRowEnd = QStringLiteral("    </TR>\r\n");
const QString kCell = QStringLiteral("    <TD>\r\n");
const QString kCellEnd = QStringLiteral("    </TD>\r\n");

using Kind = AttributeRow::Kind;

// In the order they are written.
constexpr AttributeRow kTablePairs[] = {
    {"CheckAlignT", "Alignment", Kind::List, "align", "ComboAlignT", nullptr, "center|left|right"},
    {"CheckBGT", "Background Image", Kind::Image, "background", "EditBGT"},
    {"CheckBGTColor", "Background Color", Kind::Colour, "bgcolor", "EditBGTColor"},
    {"CheckBorderT", "Border", Kind::Edit, "border", "EditBorderT", "Value in Pixels:"},
    {"CheckCellPad", "Cell padding", Kind::Edit, "cellpadding", "EditCellPad", "Value in Pixels:"},
    {"CheckCellSpace", "Cell Spacing", Kind::Edit, "cellspacing", "EditCellSpace", "Value in Pixels:"},
    {"CheckTWidth", "Table Width", Kind::Edit, "width", "EditTWidth", "Value in Pixels:"},
    {"CheckTHeight", "Table Height", Kind::Edit, "height", "EditTHeight", "Value in Pixels:"},
};

} // namespace

// Rows are the outer loop and cells the inner one, so a 3-column, 2-row table gives TR, three TD
// and /TD pairs, then /TR, twice over. A stored tag replaces only the start line, and every row
// and cell still closes with kRowEnd or kCellEnd. Tags are looked up by row and by (column, row),
// matching the keys answers() fills.
QString buildTable(const TableAnswers& a) {
    QString text = QStringLiteral("<TABLE") + attributeText(a.attributes) + QStringLiteral(">\r\n");
    // The caption goes in as typed, between CAPTION tags, only when the optional holds a value; a
    // caption that is set but empty still writes both tags.
    if (a.caption)
        text += QStringLiteral("<CAPTION>") + *a.caption + QStringLiteral("</CAPTION>\r\n");
    for (int r = 0; r < a.rows; ++r) {
        text += a.rowTags.value(r, kRow);
        for (int c = 0; c < a.columns; ++c)
            text += a.cellTags.value({c, r}, kCell) + kCellEnd;
        text += kRowEnd;
    }
    return text + QStringLiteral("</TABLE>\r\n");
}

// Integer division floors the pointer offset to whole cells: (95, 40) gives 95/30 = 3 columns and
// 40/15 = 2 rows. Positions left of or above the corner divide to zero or less, and max turns them
// into 1; positions past the grid's far edge give counts over ten.
QSize tableSizeAt(QPoint p) {
    return {std::max(1, p.x() / kCellWidth), std::max(1, p.y() / kCellHeight)};
}

// ------------------------------------------------------------- sizing grid

SizeGrid::SizeGrid(QWidget* parent) : QWidget(parent) {
    // The grid is fixed to its hint so the layout never stretches it, and each cell stays
    // kCellWidth by kCellHeight pixels.
    setFixedSize(sizeHint());
    setAutoFillBackground(true);
    // The dark role shows outside the table's cells; paintEvent fills only the cells in use with
    // the base colour, so the author sees the chosen size.
    setBackgroundRole(QPalette::Dark);
}

QSize SizeGrid::sizeHint() const {
    // The extra pixel makes room for the closing lines at x = 300 and y = 150 when the full ten by
    // ten is drawn.
    return {kGridColumns * kCellWidth + 1, kGridRows * kCellHeight + 1};
}

void SizeGrid::setSize(int columns, int rows) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // There is no repaint or signal when the clamped size is unchanged, so dragging within one
    // cell emits nothing; callers that need the tag grids resized regardless call sizeGrids
    // themselves, as FormShow does.
    if (columns == columns_ && rows == rows_)
        return;
    columns_ = columns;
    rows_ = rows;
    update();
    emit sizeChanged();
}

void SizeGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Counts above ten are stored, but only ten are drawn, so a 14-column table paints like a
    // 10-column one.
    const int shownColumns = std::min(columns_, kGridColumns);
    const int shownRows = std::min(rows_, kGridRows);
    const QRect cells(0, 0, shownColumns * kCellWidth, shownRows * kCellHeight);
    painter.fillRect(cells, palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    // The inclusive bounds draw one more line than there are cells, which closes the last cell:
    // two rows draw lines at y = 0, 15 and 30, since bottom() is 29 for a 30-pixel height.
    for (int c = 0; c <= shownColumns; ++c)
        painter.drawLine(c * kCellWidth, 0, c * kCellWidth, cells.bottom() + 1);
    for (int r = 0; r <= shownRows; ++r)
        painter.drawLine(0, r * kCellHeight, cells.right() + 1, r * kCellHeight);
}

// Holding a button down and moving sizes the table; the grid keeps the
// pointer while the button is held, beyond its own edges too.
void SizeGrid::mousePressEvent(QMouseEvent*) {
    sizing_ = true;
}

void SizeGrid::mouseMoveEvent(QMouseEvent* event) {
    // Moves without a press made on this grid are ignored, so hovering never resizes the table.
    if (!sizing_)
        return;
    const QSize size = tableSizeAt(event->position().toPoint());
    setSize(size.width(), size.height());
}

void SizeGrid::mouseReleaseEvent(QMouseEvent*) {
    sizing_ = false;
}

// ------------------------------------------------------------ tag grids

TagGridModel::TagGridModel(Text text, QObject* parent) : QAbstractTableModel(parent), text_(std::move(text)) {}

void TagGridModel::setSize(int columns, int rows) {
    if (columns == columns_ && rows == rows_)
        return;
    // This uses a reset rather than insert and remove signals, since both dimensions can change at
    // once; views drop their current index on a reset, and FormShow sets it again after sizing.
    beginResetModel();
    columns_ = columns;
    rows_ = rows;
    endResetModel();
}

int TagGridModel::rowCount(const QModelIndex& parent) const {
    // The model is a flat table, so only the invalid root has children.
    return parent.isValid() ? 0 : rows_;
}

int TagGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant TagGridModel::data(const QModelIndex& index, int role) const {
    // Tool tips show the same text, so a tag too long for its narrow cell can still be read by
    // hovering.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    // The text is trimmed because stored tags are whole indented lines ending in a line break; a
    // position with no tag shows as an empty cell.
    return text_(index.column(), index.row()).trimmed();
}

} // namespace htmlwiz

// ------------------------------------------------------------------ wizard

namespace {

// Shared setup for the row and cell grids: fixed 15-pixel rows like the sizing grid's cells, no
// headers, and no in-place editing, since tags change only through the double-click dialog. Single
// selection gives one current index, which the right-click note reads.
QTableView* tagGrid(const char* name, QAbstractItemModel* model, int columnWidth) {
    auto* grid = named(new QTableView, name);
    grid->setModel(model);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(columnWidth);
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(15);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    return grid;
}

QPushButton* sizeButton(const char* name, const char* caption) {
    return named(new QPushButton(QLatin1String(caption)), name);
}

} // namespace

TFormTableWiz::TFormTableWiz(EditorServices& editor, QWidget* parent)
    : WizardFrame(editor, {"FormTableWiz", "Tables Wizard", "IDH_tablewiz"}, parent) {
    const QString next = QStringLiteral("Click Next to continue.");
    QGridLayout* tab1 = addPage(QStringLiteral("This wizard will help you create a table. Either use your mouse to "
                                               "drag to the number of rows and columns for the table or use the "
                                               "buttons at the bottom of the grid."));
    // Each caption is the label as shown: ButAddC lowers the column count and ButSubC raises it,
    // as the connections below make them do.
    Grid1 = named(new htmlwiz::SizeGrid, "Grid1");
    ButAddC = sizeButton("ButAddC", "Column -");
    ButSubC = sizeButton("ButSubC", "Column +");
    ButAddR = sizeButton("ButAddR", "Row -");
    Button1 = sizeButton("Button1", "Row +");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButAddC, ButSubC, ButAddR, Button1})
        buttons->addWidget(b);
    // The grid and buttons go below whatever addPage already placed on the page, spanning all
    // columns.
    const int row1 = tab1->rowCount();
    tab1->addWidget(Grid1, row1, 0, 1, -1, Qt::AlignHCenter);
    tab1->addLayout(buttons, row1 + 1, 0, 1, -1);
    endPage(tab1, next);

    QGridLayout* tab2 = addPage(QStringLiteral("Set the attributes for the table as a whole. The attributes offered "
                                               "in this wizard are compatable with both IE4 + and Netscape 4+."));
    auto* group = new QGroupBox(QStringLiteral("Table Attributes"));
    auto* attributes = new QGridLayout(group);
    attributes->setColumnStretch(1, 1);
    pairs_ = new htmlwiz::AttributePairs(editor, this);
    pairs_->add(attributes, htmlwiz::kTablePairs);
    tab2->addWidget(group, tab2->rowCount(), 0, 1, -1);
    tab2->setRowStretch(tab2->rowCount(), 1);

    // Both models read the wizard's hashes through these callbacks instead of holding copies, so a
    // stored tag shows as soon as refresh signals its cell. The row model has one column and
    // ignores the column argument.
    rowModel_ = new htmlwiz::TagGridModel([this](int, int row) { return rowTags_.value(row); }, this);
    cellModel_ = new htmlwiz::TagGridModel([this](int column, int row) { return cellTags_.value({column, row}); }, this);
    QGridLayout* tab3 = addPage(QStringLiteral("Set the attributes for the rows in your table. Double-click the row "
                                               "to set the attributes for and set them with the dialog that pops up. "
                                               "Refer to the help files for browser specific attributes not covered "
                                               "by this wizard."));
    tab3->addWidget(textLabel(QStringLiteral("Note: Right-click on a row to see the current settings.")),
                    tab3->rowCount(), 0, 1, -1);
    // The row grid is a single column, 296 pixels wide, that selects whole rows.
    GridR = tagGrid("GridR", rowModel_, 296);
    GridR->setSelectionBehavior(QAbstractItemView::SelectRows);
    tab3->addWidget(GridR, tab3->rowCount(), 0, 1, -1);
    endPage(tab3, next);

    QGridLayout* tab4 = addPage(QStringLiteral("Set the attributes for the cells in your table. Double-click the cell "
                                               "to set the attributes for and set them with the dialog that pops up. "
                                               "Refer to the help files for browser specific attributes not covered "
                                               "by this wizard."));
    tab4->addWidget(textLabel(QStringLiteral("Note: Right-click on a cell to see the current settings.")),
                    tab4->rowCount(), 0, 1, -1);
    GridC = tagGrid("GridC", cellModel_, 30);
    tab4->addWidget(GridC, tab4->rowCount(), 0, 1, -1);
    endPage(tab4, next);

    QGridLayout* tab5 = addPage(QStringLiteral("If you want to include a Caption in your table, check the box and "
                                               "type in the text for the Caption"));
    CheckCaption = named(new QCheckBox(QStringLiteral("Include Caption")), "CheckCaption");
    EditCaption = named(new QLineEdit, "EditCaption");
    tab5->addWidget(CheckCaption, tab5->rowCount(), 0, 1, -1);
    tab5->addWidget(EditCaption, tab5->rowCount(), 0, 1, -1);
    endPage(tab5, QStringLiteral("Click Finish to insert the table into the document."));
    pair(CheckCaption, EditCaption);

    connect(Grid1, &htmlwiz::SizeGrid::sizeChanged, this, &TFormTableWiz::sizeGrids);
    // setSize clamps to 1, so a minus button at one column or one row does nothing.
    connect(ButAddC, &QPushButton::clicked, this, [this] { Grid1->setSize(Grid1->columns() - 1, Grid1->rows()); });
    connect(ButSubC, &QPushButton::clicked, this, [this] { Grid1->setSize(Grid1->columns() + 1, Grid1->rows()); });
    connect(ButAddR, &QPushButton::clicked, this, [this] { Grid1->setSize(Grid1->columns(), Grid1->rows() - 1); });
    connect(Button1, &QPushButton::clicked, this, [this] { Grid1->setSize(Grid1->columns(), Grid1->rows() + 1); });
    connect(GridR, &QTableView::doubleClicked, this, &TFormTableWiz::GridRDblClick);
    connect(GridC, &QTableView::doubleClicked, this, &TFormTableWiz::GridCDblClick);
    // Mouse presses on a table view reach its viewport, not the view itself, so the filter is
    // installed there.
    GridR->viewport()->installEventFilter(this);
    GridC->viewport()->installEventFilter(this);
}

void TFormTableWiz::FormShow() {
    // setSize emits nothing if the grid is already 1 by 1, so sizeGrids is called directly to make
    // sure the tag grids match.
    Grid1->setSize(1, 1);
    sizeGrids();
    // Tags from an earlier use of the wizard are discarded, so every row and cell starts with the
    // default tag.
    rowTags_.clear();
    cellTags_.clear();
    // This comes after sizeGrids so that index (0, 0) exists; a right-click before any
    // double-click then reports the first row or cell.
    GridR->setCurrentIndex(rowModel_->index(0, 0));
    GridC->setCurrentIndex(cellModel_->index(0, 0));
    pairs_->reset();
    CheckCaption->setChecked(false);
    EditCaption->clear();
    SetControls();
}

void TFormTableWiz::SetControls() {
    pairs_->update();
    setEntryEnabled(EditCaption, CheckCaption->isChecked());
}

// The row and cell grids follow the table's size.
void TFormTableWiz::sizeGrids() {
    rowModel_->setSize(1, Grid1->rows());
    cellModel_->setSize(Grid1->columns(), Grid1->rows());
}

void TFormTableWiz::GridRDblClick(const QModelIndex& index) {
    if (!index.isValid())
        return;
    platform::ModalDialog<TFormRowAtt> dialog(editor(), this);
    dialog.run();
    // A falsy dialog or a Cancelled value of 1 leaves the stored tag as it was.
    if (!dialog || dialog->Cancelled == 1)
        return;
    // The tag is stored by row only; cell tags are kept in a separate hash.
    rowTags_[index.row()] = dialog->RowTag;
    // Only this index is signalled, so the view redraws just the changed cell.
    rowModel_->refresh(index);
}

void TFormTableWiz::GridCDblClick(const QModelIndex& index) {
    if (!index.isValid())
        return;
    platform::ModalDialog<TFormCellAtt> dialog(editor(), this);
    dialog.run();
    if (!dialog || dialog->Cancelled == 1)
        return;
    // The key is column first, which is how buildTable and answers() read it.
    cellTags_[{index.column(), index.row()}] = dialog->CellTag;
    cellModel_->refresh(index);
}

// A right-click shows what is stored for the row or cell last chosen; it
// does not choose another.
bool TFormTableWiz::eventFilter(QObject* watched, QEvent* event) {
    // rows tells which grid the event came from; anything that is not a right press or
    // double-click on one of the two viewports goes on to WizardFrame.
    const bool rows = watched == GridR->viewport();
    if ((!rows && watched != GridC->viewport())
        || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        || static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
        return WizardFrame::eventFilter(watched, event);
    // If no index is current, row() and column() are -1, no tag is found, and the default start
    // tag is shown.
    const QModelIndex current = (rows ? GridR : GridC)->currentIndex();
    const QString stored = rows ? rowTags_.value(current.row()) : cellTags_.value({current.column(), current.row()});
    const QString heading = rows ? QStringLiteral("Current row settings:\n\n") : QStringLiteral("Current cell settings:\n\n");
    platform::Ui::instance().showMessage(heading
                                         + (stored.isEmpty() ? (rows ? QStringLiteral("<TR>") : QStringLiteral("<TD>"))
                                                             : stored));
    return true;
}

htmlwiz::TableAnswers TFormTableWiz::answers() const {
    htmlwiz::TableAnswers a;
    a.columns = Grid1->columns();
    a.rows = Grid1->rows();
    a.attributes = pairs_->checked();
    if (CheckCaption->isChecked())
        a.caption = EditCaption->text();
    // Tags are kept for rows and cells beyond the current size in case the table grows back, so
    // only those inside it are copied: shrinking from 5 rows to 3 leaves row index 4's tag in
    // rowTags_ but out of the answers.
    for (auto it = rowTags_.begin(); it != rowTags_.end(); ++it)
        if (it.key() < a.rows)
            a.rowTags.insert(it.key(), it.value());
    for (auto it = cellTags_.begin(); it != cellTags_.end(); ++it)
        if (it.key().first < a.columns && it.key().second < a.rows)
            a.cellTags.insert(it.key(), it.value());
    return a;
}

void TFormTableWiz::FinishBClick() {
    // The text is inserted before the wizard closes, since it is built from the wizard's controls.
    editor().InsertText(htmlwiz::buildTable(answers()));
    closeWizard();
}
