/*
 * Shows one list of rows in two views over one shared model and one shared selection: a tree view
 * for the report style, and a list view for the icon, small-icon and list styles, stacked so that
 * only one shows at a time. Each row holds an icon and a caption in column 0 and its sub-items in
 * the columns after. Counts, captions and the selection are read from the model and the report's
 * selection model, so they hold whichever view is up. Double-clicks and context-menu requests from
 * either view are passed on in the same way.
 */
#include "ftp/FileListView.h"

#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace tovrix {

FileListView::FileListView(const QList<Column>& columns, QWidget* parent)
    : QWidget(parent), model_(new QStandardItemModel(0, int(columns.size()), this)),
      stack_(new QStackedWidget(this)), report_(new QTreeView), icons_(new QListView) {
    for (int c = 0; c < columns.size(); ++c)
        model_->setHeaderData(c, Qt::Horizontal, columns[c].caption);

    report_->setModel(model_);
    report_->setRootIsDecorated(false);
    report_->setUniformRowHeights(true);
    report_->setAllColumnsShowFocus(true);
    // The columns keep the widths given; the last one does not stretch to fill the rest.
    report_->header()->setStretchLastSection(false);
    for (int c = 0; c < columns.size(); ++c)
        report_->setColumnWidth(c, columns[c].width);
    icons_->setModel(model_);
    // Sharing the report's selection model keeps the selection across a change of style, and the
    // one selectionChanged connection covers both views.
    icons_->setSelectionModel(report_->selectionModel());
    icons_->setResizeMode(QListView::Adjust);
    icons_->setWrapping(true);

    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(report_),
                                    static_cast<QAbstractItemView*>(icons_)}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { showPopup(view, at); });
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { emit itemDoubleClicked(index.row()); });
        // The two views are made without a parent; adding them to the stack gives them one.
        stack_->addWidget(view);
    }
    connect(report_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileListView::selectionChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
    setViewStyle(vsReport);
}

void FileListView::setViewStyle(ViewStyle style) {
    style_ = style;
    // The report style only switches the page; the list view keeps its last settings for the next
    // switch back.
    if (style == vsReport) {
        stack_->setCurrentWidget(report_);
        return;
    }
    switch (style) {
    case vsIcon:
        icons_->setViewMode(QListView::IconMode);
        icons_->setIconSize(QSize(32, 32));
        icons_->setGridSize(QSize(76, 60));
        break;
    case vsSmallIcon:
        icons_->setViewMode(QListView::ListMode);
        icons_->setFlow(QListView::LeftToRight);
        icons_->setIconSize(QSize(16, 16));
        icons_->setGridSize(QSize(140, 20));
        break;
    case vsList:
        icons_->setViewMode(QListView::ListMode);
        icons_->setFlow(QListView::TopToBottom);
        icons_->setIconSize(QSize(16, 16));
        // An empty grid size lets each item take its own size.
        icons_->setGridSize(QSize());
        break;
    case vsReport:
        break;
    }
    // Icon mode lets items be dragged about; these lists keep their order.
    icons_->setMovement(QListView::Static);
    // setViewMode resets the list view's movement, flow and wrapping, so movement and wrapping are
    // set again after it.
    icons_->setWrapping(true);
    stack_->setCurrentWidget(icons_);
}

void FileListView::clear() {
    // The header captions and the column count stay; only the rows go.
    model_->removeRows(0, model_->rowCount());
}

void FileListView::addItem(const QString& caption, const QIcon& icon, const QStringList& subItems) {
    QList<QStandardItem*> row;
    row << new QStandardItem(icon, caption);
    for (const QString& text : subItems)
        row << new QStandardItem(text);
    // A row with more sub-items than columns widens the model; one with fewer leaves the rest of
    // its cells empty.
    model_->appendRow(row);
}

int FileListView::count() const {
    return model_->rowCount();
}

QString FileListView::caption(int row) const {
    // A row out of range gives an invalid index, so the caption is empty.
    return model_->index(row, 0).data().toString();
}

QStringList FileListView::subItems(int row) const {
    QStringList texts;
    // Empty cells are skipped, so the list can be shorter than the columns after the first.
    for (int c = 1; c < model_->columnCount(); ++c)
        if (const QStandardItem* item = model_->item(row, c))
            texts << item->text();
    return texts;
}

int FileListView::selectedCount() const {
    return int(report_->selectionModel()->selectedRows().size());
}

QStringList FileListView::selectedCaptions() const {
    QModelIndexList rows = report_->selectionModel()->selectedRows();
    // Sorted so the captions come in row order, not in the order the rows were selected.
    std::sort(rows.begin(), rows.end());
    QStringList captions;
    for (const QModelIndex& index : rows)
        captions << index.data().toString();
    return captions;
}

void FileListView::selectRow(int row, bool selected) {
    // The Rows flag selects or clears the whole row, not only its first cell.
    report_->selectionModel()->select(
        model_->index(row, 0),
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
            | QItemSelectionModel::Rows);
}

void FileListView::showPopup(QWidget* view, const QPoint& at) {
    // Without a pop-up menu the request is ignored.
    if (popup_)
        popup_->popup(static_cast<QAbstractItemView*>(view)->viewport()->mapToGlobal(at));
}

} // namespace tovrix
