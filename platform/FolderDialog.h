#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class ShellFolderTree;

namespace platform {

// A folder chosen in the tree, or named in the box below it, where a folder
// that does not exist yet may be typed: a name that is not a whole path is
// taken inside the folder selected in the tree. Nothing is made here; the
// caller makes a new folder once the author has pressed OK.
class FolderDialog : public QDialog {
    Q_OBJECT
public:
    FolderDialog(const QString& caption, const QString& dir, QWidget* parent = nullptr);

    // Whole and clean; empty while the box is empty.
    QString folder() const;

private:
    ShellFolderTree* tree_;
    QLineEdit* name_;
    QPushButton* ok_;
};

} // namespace platform
