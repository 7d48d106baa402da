#include "platform/ShellFolderTree.h"

#include "platform/VisibleText.h"

#include <QDir>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// Icons and type names by kind (drive, folder, file), each icon looked up
// once. The default provider looks every file's type up in the MIME
// database and the icon theme, where a type without an icon of its own
// searches the whole theme: several milliseconds for each folder read. The
// type name shows in a column that these views never show. Made once, on
// the thread that shows the models, and only read after that; never
// deleted, as the models' threads may still ask while a program ends.
class KindIconProvider : public QFileIconProvider {
public:
    KindIconProvider()
        : drive_(QFileIconProvider::icon(Drive)), folder_(QFileIconProvider::icon(Folder)),
          file_(QFileIconProvider::icon(File)) {}

    QIcon icon(IconType type) const override {
        switch (type) {
        case Drive:
            return drive_;
        case Folder:
            return folder_;
        case File:
            return file_;
        default:
            return QFileIconProvider::icon(type);
        }
    }
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot())
            return drive_;
        return info.isDir() ? folder_ : file_;
    }
    QString type(const QFileInfo& info) const override {
        if (info.isRoot())
            return QStringLiteral("Drive");
        return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
    }

private:
    const QIcon drive_, folder_, file_;
};

// Each name with a letter's room after it. A deep folder's name is
// scrolled up to the column's end, beside the vertical scroll bar: ending
// right there, its last letter, drawn a little wider than the font's
// measure says, would go half under the bar.
class NameDelegate : public platform::VisibleTextDelegate {
public:
    using VisibleTextDelegate::VisibleTextDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = VisibleTextDelegate::sizeHint(option, index);
        size.rwidth() += option.fontMetrics.averageCharWidth();
        return size;
    }
};

QFileSystemModel* newFileSystemModel(QObject* parent) {
    static KindIconProvider* const icons = new KindIconProvider;
    auto* model = new QFileSystemModel(parent);
    model->setIconProvider(icons);
    return model;
}

} // namespace

ShellFolderTree::ShellFolderTree(QWidget* parent) : QTreeView(parent) {
    header()->hide();
    // No name is cut, however deep it lies: the column is as wide as the
    // names shown, and the tree scrolls sideways to them.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setItemDelegate(new NameDelegate(this));
    setEditTriggers(NoEditTriggers);
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { following_ = keyed_ = false; });
}

// The model is made, and starts reading the file system in the
// background, only when the tree is first painted or asked about a folder:
// a tree that no one looks at costs nothing, and a window's first paint
// does not wait for the file system.
void ShellFolderTree::start() {
    if (folders_)
        return;
    folders_ = newFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    folders_->setReadOnly(true);
    folders_->setRootPath(QDir::rootPath());
    setModel(folders_);
    setRootIndex(folders_->index(QDir::rootPath()));
    for (int column = 1; column < folders_->columnCount(); ++column)
        hideColumn(column);

    for (auto signal : {&QFileSystemModel::rowsInserted, &QFileSystemModel::rowsRemoved})
        connect(folders_, signal, this, &ShellFolderTree::follow);
    connect(folders_, &QFileSystemModel::layoutChanged, this, &ShellFolderTree::follow);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        showNameSoon(current);
        emit folderChanged(folders_->filePath(current));
    });
    connect(this, &QTreeView::expanded, this, &ShellFolderTree::showNameSoon);
}

int ShellFolderTree::widthForNames(int characters) const {
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The icon's and the text's margins, as the item's size hint has them.
    const int margins = 3 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // And the letter's room that each name has after it.
    return fontMetrics().averageCharWidth() * (characters + 1) + icon + margins + indentation() + bar
           + 2 * frameWidth();
}

QString ShellFolderTree::selectedFolder() const {
    const_cast<ShellFolderTree*>(this)->start();
    return folders_->filePath(currentIndex());
}

void ShellFolderTree::selectFolder(const QString& path) {
    start();
    const QModelIndex index = folders_->index(path);
    if (!index.isValid() || !folders_->isDir(index))
        return;
    setCurrentIndex(index);
    following_ = true;
    follow();
}

// The folder the program selected stays in the middle as the folders
// around it are read; the one the author moved to by a key stays in view
// as folders come and go above it. Both stay so as the room for the rows
// changes (viewportEvent).
void ShellFolderTree::follow() {
    if (following_)
        scrollTo(currentIndex(), PositionAtCenter);
    else if (keyed_)
        scrollTo(currentIndex(), EnsureVisible);
}

// Up and down as the view scrolls; sideways the name shows as showName
// has it. The view's own rule shows the column's start when the column is
// wider than the view, which a click sets off after it has ended (the
// view waits to tell it from a double click): the deep folder clicked
// would slide out of sight.
void ShellFolderTree::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTreeView::scrollTo(index, hint);
    showName(index);
}

// Once the key or click that selected or opened the folder is done: the
// view scrolls on its own meanwhile (sideways too, for the arrow keys).
// While the program selects a folder, the folders opened on the way to it
// are passed by.
void ShellFolderTree::showNameSoon(const QModelIndex& index) {
    QTimer::singleShot(0, this, [this, folder = QPersistentModelIndex(index)] {
        if (!following_ || folder == currentIndex())
            showName(folder);
    });
}

// Sideways the folder's name shows from its start, whole where there is
// room: the view's own scrolling centres the column or shows its start,
// which cuts a deep folder's name. The column is first made as wide as the
// names now shown, which the model may have just read, so that the scroll
// bar reaches this one's end.
void ShellFolderTree::showName(const QModelIndex& index) {
    if (!index.isValid())
        return;
    resizeColumnToContents(0);
    updateGeometries();
    const int start = visualRect(index).left();
    const int end = start + sizeHintForIndex(index).width();
    const int shift = start < 0 ? start : std::min(start, std::max(0, end - viewport()->width()));
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift);
}

bool ShellFolderTree::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel)
        following_ = keyed_ = false;
    // Started once this paint is done.
    if (event->type() == QEvent::Paint && !folders_)
        QTimer::singleShot(0, this, &ShellFolderTree::start);
    const bool handled = QTreeView::viewportEvent(event);
    // The room for the rows changed: a scroll bar came or went, as the
    // column widened or narrowed with the folders that came and went (the
    // view shows or hides its bars a moment after the folder was placed),
    // or the tree was resized. The folder is placed again in what is left.
    if (event->type() == QEvent::Resize)
        follow();
    return handled;
}

void ShellFolderTree::keyPressEvent(QKeyEvent* event) {
    following_ = false;
    keyed_ = true;
    QTreeView::keyPressEvent(event);
}

FolderFiles::FolderFiles(QDir::Filters filter, const QStringList& masks, QObject* parent)
    : QSortFilterProxyModel(parent), filter_(filter), masks_(masks) {}

// Made when the list first shows a folder: a model starts a thread of its
// own, which a list that shows nothing yet need not wait for.
QFileSystemModel& FolderFiles::files() {
    if (!files_) {
        files_ = newFileSystemModel(this);
        files_->setFilter(filter_);
        files_->setNameFilterDisables(false);
        files_->setNameFilters(masks_);
        files_->setReadOnly(true);
        setSourceModel(files_);
        // Queued: the list is set anew once this model has taken the change.
        for (auto signal : {&QFileSystemModel::rowsInserted, &QFileSystemModel::rowsRemoved})
            connect(files_, signal, this, &FolderFiles::findFolderAgain, Qt::QueuedConnection);
        connect(files_, &QFileSystemModel::layoutChanged, this, &FolderFiles::findFolderAgain,
                Qt::QueuedConnection);
    }
    return *files_;
}

void FolderFiles::showFolder(QAbstractItemView& list, const QString& folder) {
    folderPath_ = folder;
    list_ = &list;
    folder_ = files().setRootPath(folder);
    invalidateRowsFilter();
    list.setRootIndex(mapFromSource(folder_));
}

// The file-system model can let go of the shown folder's entry for a
// moment, while a folder above it is read again; the list would then stay
// blank. Its path finds it again once the model shows it.
void FolderFiles::findFolderAgain() {
    if (folder_.isValid() || folderPath_.isEmpty() || !list_)
        return;
    const QModelIndex again = files_->index(folderPath_);
    if (!again.isValid())
        return;
    folder_ = again;
    invalidateRowsFilter();
    list_->setRootIndex(mapFromSource(folder_));
}

void FolderFiles::setNameFilters(const QStringList& masks) {
    masks_ = masks;
    if (files_)
        files_->setNameFilters(masks);
}

QString FolderFiles::filePath(const QModelIndex& index) const {
    return files_ ? files_->filePath(mapToSource(index)) : QString();
}

QModelIndex FolderFiles::indexOf(const QString& path) {
    if (!files_ || !folder_.isValid())
        return {};
    const QModelIndex entry = files_->index(path);
    return entry.parent() == folder_ ? mapFromSource(entry) : QModelIndex();
}

// The shown folder's folders are left out; those above it stay, for the
// list's root to be found.
bool FolderFiles::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    return sourceParent != folder_ || !files_->isDir(files_->index(sourceRow, 0, sourceParent));
}
