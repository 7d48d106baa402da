#pragma once

#include <QString>
#include <QTreeView>

class QAbstractItemView;
class QFileSystemModel;

// The folder tree of the file system, for the explorer and the dialogs that
// pick a folder. The model reads and sorts folders in the background, which
// moves rows about: a folder that the program selects stays in view until
// the author takes over the tree (click, wheel, scroll bar or keyboard).
class ShellFolderTree : public QTreeView {
    Q_OBJECT
public:
    explicit ShellFolderTree(QWidget* parent = nullptr);

    QString selectedFolder() const;
    // Selects an existing folder; a path that names none changes nothing.
    void selectFolder(const QString& path);

signals:
    void folderChanged(const QString& path);

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void follow();

    QFileSystemModel* folders_;
    bool following_ = false;
};

// Shows the files of folder in list, whose model is files. The model keeps
// listing the folders it passed on the way to an earlier folder, whatever
// its filter; setting the name filters again lets them go, so the list
// holds files only, as on its first showing.
void showFolderFiles(QFileSystemModel& files, QAbstractItemView& list, const QString& folder);
