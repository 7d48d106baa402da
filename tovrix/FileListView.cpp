/*
 * A file list widget that stacks a QTreeView report and a QListView icon view over one Model and
 * one selection model, and switches between them by view style. The Model holds the Items and
 * answers both views, sending texts through platform::visibleText. Every selection query reads the
 * report's selection model, which the icon view shares, and gives rows in list order. Drags
 * between lists of one run carry only a per-list UUID key registered in liveLists. A drop looks up
 * the live source, asks the owner's filter, then emits dropped from the event loop. An event
 * filter on both viewports catches double clicks, drags and drops.
 */
#include "tovrix/FileListView.h"

#include "tovrix/Listings.h"
#include "platform/VisibleText.h"

#include <QAbstractTableModel>
#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTreeView>
#include <QUuid>
#include <QVBoxLayout>

namespace tovrix {

namespace {

// A drag between the lists carries the source's key in this format, and
// nothing else: other programs take nothing from it, and a drop that does
// not carry the key of a list alive in this run is refused.
const QString kDragFormat = QStringLiteral("application/x-olvendra-tovrix-list");

// Maps each live list's drag key to the list. The constructor inserts and the destructor removes,
// so a key from a list that is gone finds nothing.
QHash<QByteArray, FileListView*>& liveLists() {
    static QHash<QByteArray, FileListView*> lists;
    return lists;
}

} // namespace

// The items of the list, one row each: caption and picture in the first
// column, sub-items in the others.
class FileListView::Model : public QAbstractTableModel {
public:
    Model(const QList<Column>& columns, QObject* parent) : QAbstractTableModel(parent) {
        for (const Column& c : columns)
            headers_ << c.caption;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: only the invisible root has rows, so no item has children.
        return parent.isValid() ? 0 : int(items_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(headers_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const Item& item = items_[index.row()];
        if (role == Qt::DisplayRole)
            return platform::visibleText(index.column() == 0 ? item.caption : item.subItems.value(index.column() - 1));
        if (role == Qt::DecorationRole && index.column() == 0)
            return item.icon;
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return headers_.value(section);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // Items can be dragged only while setDragEnabled has set dragData.
        return dragData && index.isValid() ? f | Qt::ItemIsDragEnabled : f;
    }
    QStringList mimeTypes() const override { return {kDragFormat}; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    // Asked by a view as a drag starts.
    QMimeData* mimeData(const QModelIndexList&) const override { return dragData ? dragData() : nullptr; }

    std::function<QMimeData*()> dragData;

    const Item& item(int row) const {
        // A row out of range gives an empty Item, so caption(-1) and caption(count()) are empty
        // rather than failing.
        static const Item none;
        return row >= 0 && row < items_.size() ? items_[row] : none;
    }
    void append(Item item) {
        const int row = int(items_.size());
        // Tells both views of exactly one new row, at the end.
        beginInsertRows({}, row, row);
        items_.append(std::move(item));
        endInsertRows();
    }
    void reset(QList<Item> items) {
        // One reset signal for the whole replacement, so the views lay out once.
        beginResetModel();
        items_ = std::move(items);
        endResetModel();
    }

private:
    QStringList headers_;
    QList<Item> items_;
};

FileListView::FileListView(const QList<Column>& columns, QWidget* parent)
    : QWidget(parent), model_(new Model(columns, this)), stack_(new QStackedWidget(this)),
      report_(new QTreeView), icons_(new QListView),
      dragKey_(QUuid::createUuid().toByteArray(QUuid::WithoutBraces)) {
    // Registered at once, so a drag can start from this list as soon as it is enabled.
    liveLists().insert(dragKey_, this);
    report_->setModel(model_);
    report_->setRootIsDecorated(false);
    report_->setUniformRowHeights(true);
    report_->setAllColumnsShowFocus(true);
    report_->header()->setStretchLastSection(false);
    const QFontMetrics metrics(report_->font());
    for (int c = 0; c < columns.size(); ++c) {
        // The widest text plus 16 pixels of margin. A set width of 60 and a widest text 70 pixels
        // across give a column 86 wide.
        const int whole = columns[c].widest.isEmpty() ? 0 : metrics.horizontalAdvance(columns[c].widest) + 16;
        report_->setColumnWidth(c, std::max(columns[c].width, whole));
    }
    icons_->setModel(model_);
    // The icon view uses the report's selection model, so the selection survives a style change
    // and every query can read report_ alone.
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
        // Mouse and drag events arrive at the viewport, not at the view, so the filter sits there.
        view->viewport()->installEventFilter(this);
        stack_->addWidget(view);
    }
    connect(report_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileListView::selectionChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
    setViewStyle(vsReport);
}

FileListView::~FileListView() {
    // From now on a drag carrying this key finds no source.
    liveLists().remove(dragKey_);
}

void FileListView::setViewStyle(ViewStyle style) {
    style_ = style;
    // Report style only shows the tree and leaves the icon view's settings as they were.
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
        // Flow is set after the mode, because setViewMode can reset flow, wrapping and movement;
        // that is also why wrapping and movement are set again below.
        icons_->setFlow(QListView::LeftToRight);
        icons_->setIconSize(QSize(16, 16));
        icons_->setGridSize(QSize(140, 20));
        break;
    case vsList:
        icons_->setViewMode(QListView::ListMode);
        icons_->setFlow(QListView::TopToBottom);
        icons_->setIconSize(QSize(16, 16));
        // An empty size clears the grid, so list rows take their natural size.
        icons_->setGridSize(QSize());
        break;
    case vsReport:
        break;
    }
    // Icon mode lets items be dragged about; these lists keep their order.
    icons_->setMovement(QListView::Static);
    icons_->setWrapping(true);
    stack_->setCurrentWidget(icons_);
}

void FileListView::clear() {
    setItems({});
}

void FileListView::addItem(const QString& caption, const QIcon& icon, const QStringList& subItems) {
    model_->append({caption, icon, subItems});
}

void FileListView::setItems(QList<Item> items) {
    // A reset drops the selection without a word: tell those that follow it.
    const bool hadSelection = selectedCount() > 0;
    model_->reset(std::move(items));
    if (hadSelection)
        emit selectionChanged();
}

int FileListView::count() const {
    return model_->rowCount();
}

QString FileListView::caption(int row) const {
    return model_->item(row).caption;
}

QStringList FileListView::subItems(int row) const {
    return model_->item(row).subItems;
}

int FileListView::selectedCount() const {
    // selectedRows() counts each selected row once, not each selected cell.
    return int(report_->selectionModel()->selectedRows().size());
}

QList<int> FileListView::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : report_->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model lists rows in the order the ranges were selected. Sorting puts them in
    // list order, so the parallel lists from the selected... helpers match item for item.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A pointer to an Item member picks which text is collected, such as &Item::caption or
// &Item::value.
QStringList FileListView::selectedTexts(QString Item::*text) const {
    QStringList texts;
    for (const int row : selectedRows())
        texts << model_->item(row).*text;
    return texts;
}

QList<bool> FileListView::selectedLinks() const {
    QList<bool> links;
    for (const int row : selectedRows())
        links << model_->item(row).link;
    return links;
}

QStringList FileListView::selectedUnreadable() const {
    QStringList captions;
    for (const int row : selectedRows())
        if (model_->item(row).unreadable)
            captions << model_->item(row).caption;
    return captions;
}

QStringList FileListView::selectedCaptions() const {
    return selectedTexts(&Item::caption);
}

QStringList FileListView::selectedValues() const {
    return selectedTexts(&Item::value);
}

QStringList FileListView::selectedNames() const {
    QStringList names = selectedTexts(&Item::name);
    const QStringList captions = selectedCaptions();
    // Both lists come from the same sorted rows, so index i is the same item. An item with name ""
    // and caption "a.txt" gives "a.txt".
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].isEmpty())
            names[i] = captions[i];
    return names;
}

void FileListView::selectRow(int row, bool selected) {
    // Rows selects the whole row in both views.
    report_->selectionModel()->select(
        model_->index(row, 0),
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
            | QItemSelectionModel::Rows);
}

void FileListView::setDragEnabled(bool enabled) {
    if (enabled)
        model_->dragData = [this] {
            emit dragStarted();
            auto* data = new QMimeData;
            data->setData(kDragFormat, dragKey_);
            return data;
        };
    else
        model_->dragData = nullptr;
    report_->setDragEnabled(enabled);
    icons_->setDragEnabled(enabled);
}

void FileListView::setDropFilter(std::function<bool(FileListView*)> accepts) {
    acceptsDrop_ = std::move(accepts);
    // The viewports take drops only while a filter is set, so passing an empty function turns
    // dropping off.
    report_->viewport()->setAcceptDrops(bool(acceptsDrop_));
    icons_->viewport()->setAcceptDrops(bool(acceptsDrop_));
}

FileListView* FileListView::dragSource(const QMimeData* data) {
    // A key from a list that has been destroyed, or data of another format, gives null.
    return data && data->hasFormat(kDragFormat) ? liveLists().value(data->data(kDragFormat)) : nullptr;
}

FileListView* FileListView::dropSource(const QMimeData* data) const {
    // A disabled list takes no input, drops included.
    FileListView* source = isEnabled() ? dragSource(data) : nullptr;
    // A drop needs both a live source and the owner's consent.
    return source && acceptsDrop_ && acceptsDrop_(source) ? source : nullptr;
}

bool FileListView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // Seen before the view takes it; the press before it has already
        // set the selection, on an item or cleared on empty space.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit doubleClicked();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The lists keep their order: a drop is taken by the list as a
        // whole, never placed between items.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (dropSource(drag->mimeData())) {
            // Always Copy, so the source view never removes the dragged rows as it would after a
            // move.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Returning true keeps the view's own drop handling, which would place items between rows,
        // from seeing the event.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A QPointer, because the source may be destroyed before the queued call runs; the check
        // inside the lambda then drops it.
        const QPointer<FileListView> source = dropSource(drop->mimeData());
        if (!source) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // What the drop starts (transfers that wait for the server) runs
        // once the drag has ended, not inside it.
        QMetaObject::invokeMethod(
            this,
            [this, source] {
                if (source)
                    emit dropped(source);
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FileListView::showPopup(QWidget* view, const QPoint& at) {
    // With no menu set, a right click does nothing.
    if (popup_)
        popup_->popup(static_cast<QAbstractItemView*>(view)->viewport()->mapToGlobal(at));
}

} // namespace tovrix
