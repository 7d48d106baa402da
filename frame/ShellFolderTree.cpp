/*
 * Shows the file system's folders as a one-column tree through QFileSystemModel and keeps a chosen
 * folder in view while the model loads. selectFolder makes a folder current and turns following_
 * on. Rows arriving from the model then scroll back to that folder, until a mouse press, wheel
 * turn, key press or scroll-bar drag turns following off. A change of current item emits
 * folderChanged with its path, and showFolderFiles points a file list at one folder.
 */
#include "frame/ShellFolderTree.h"

#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>

ShellFolderTree::ShellFolderTree(QWidget* parent)
    : QTreeView(parent), folders_(new QFileSystemModel(this)) {
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    folders_->setReadOnly(true);
    folders_->setRootPath(QDir::rootPath());
    setModel(folders_);
    setRootIndex(folders_->index(QDir::rootPath()));
    // Column 0 holds the names; the other columns of the model are hidden.
    for (int column = 1; column < folders_->columnCount(); ++column)
        hideColumn(column);
    header()->hide();
    setEditTriggers(NoEditTriggers);

    // The model fills folders in as they are read, so the chosen folder can move after selection;
    // each insertion or layout change scrolls back to it while following.
    connect(folders_, &QFileSystemModel::rowsInserted, this, &ShellFolderTree::follow);
    connect(folders_, &QFileSystemModel::layoutChanged, this, &ShellFolderTree::follow);
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { following_ = false; });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { emit folderChanged(folders_->filePath(current)); });
}

QString ShellFolderTree::selectedFolder() const {
    return folders_->filePath(currentIndex());
}

void ShellFolderTree::selectFolder(const QString& path) {
    const QModelIndex index = folders_->index(path);
    // A path the model cannot index, or one naming a file, leaves the selection and following
    // unchanged.
    if (!index.isValid() || !folders_->isDir(index))
        return;
    setCurrentIndex(index);
    following_ = true;
    follow();
}

void ShellFolderTree::follow() {
    if (following_)
        scrollTo(currentIndex(), PositionAtCenter);
}

bool ShellFolderTree::viewportEvent(QEvent* event) {
    // Only the user's own scrolling or clicking ends following; programmatic scrolls leave it on.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel)
        following_ = false;
    return QTreeView::viewportEvent(event);
}

void ShellFolderTree::keyPressEvent(QKeyEvent* event) {
    following_ = false;
    QTreeView::keyPressEvent(event);
}

void showFolderFiles(QFileSystemModel& files, QAbstractItemView& list, const QString& folder) {
    list.setRootIndex(files.setRootPath(folder));
    files.setNameFilters(files.nameFilters());
}
