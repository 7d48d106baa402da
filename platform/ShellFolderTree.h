#pragma once

#include <QDir>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QString>
#include <QTreeView>

class QAbstractItemView;
class QFileSystemModel;

// The folder tree of the file system, for the explorer and the dialogs that
// pick a folder. The model reads and sorts folders in the background, which
// moves rows about: a folder that the program selects stays in view until
// the author takes over the tree (click, wheel, scroll bar or keyboard).
// Nothing is read before the tree is first painted or asked about a folder.
class ShellFolderTree : public QTreeView {
    Q_OBJECT
public:
    explicit ShellFolderTree(QWidget* parent = nullptr);

    QString selectedFolder() const;
    // The width that shows a name of that many average characters whole,
    // with its icon, one level in, beside the vertical scroll bar.
    int widthForNames(int characters) const;
    // Selects an existing folder; a path that names none changes nothing.
    void selectFolder(const QString& path);
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    void folderChanged(const QString& path);

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void start();
    void follow();
    void showNameSoon(const QModelIndex& index);
    void showName(const QModelIndex& index);

    QFileSystemModel* folders_ = nullptr;
    bool following_ = false;
    bool keyed_ = false; // the current folder was last moved to by a key
};

// The files of one folder, for a list view. A file-system model goes on
// listing the folders that it passed on the way to an earlier folder,
// whatever its filter; this model leaves every folder out.
class FolderFiles : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // filter as for QFileSystemModel::setFilter; masks hide the files that
    // match none of them.
    FolderFiles(QDir::Filters filter, const QStringList& masks, QObject* parent = nullptr);

    // Lists folder's files in list, whose model this is.
    void showFolder(QAbstractItemView& list, const QString& folder);
    void setNameFilters(const QStringList& masks);
    QString filePath(const QModelIndex& index) const;
    // The entry of the file at path, invalid when the list does not show it
    // (another folder, or a file that the masks hide).
    QModelIndex indexOf(const QString& path);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QFileSystemModel& files();
    void findFolderAgain();

    QDir::Filters filter_;
    QStringList masks_;
    QFileSystemModel* files_ = nullptr;
    QPersistentModelIndex folder_;
    QString folderPath_;
    QPointer<QAbstractItemView> list_;
};
