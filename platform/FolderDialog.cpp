/*
 * Lets the user pick a folder from a ShellFolderTree or type one into a line edit, and turns the
 * two into one absolute path. Each folderChanged from the tree rewrites the box. The box's text
 * decides whether OK is enabled. folder() joins the box's text onto the tree's selection and
 * cleans the result.
 */
#include "platform/FolderDialog.h"

#include "platform/Named.h"
#include "platform/Paths.h"
#include "platform/ShellFolderTree.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

FolderDialog::FolderDialog(const QString& caption, const QString& dir, QWidget* parent)
    : QDialog(parent), tree_(new ShellFolderTree(this)), name_(new QLineEdit(this)) {
    setWindowTitle(caption);
    const OkCancelHelp made = okCancelHelp(this, QStringLiteral("&OK"), {.help = nullptr});
    ok_ = made.ok;
    connect(made.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(made.cancel, &QPushButton::clicked, this, &QDialog::reject);
    QHBoxLayout* buttons = okCancelRow(made);

    auto* label = new QLabel(QStringLiteral("&Directory:"), this);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(name_);
    auto* row = new QFormLayout;
    row->addRow(label, name_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addLayout(row);
    layout->addLayout(buttons);

    // Room for a deep path and a few levels of the tree, at any font.
    const QFontMetrics metrics = fontMetrics();
    // Forty average characters wide and fifteen lines high, scaled from the font, so a larger font
    // gets a larger tree.
    tree_->setMinimumSize(40 * metrics.averageCharWidth(), 15 * metrics.height());

    // A folder is shown with its separator, so that a name typed at its
    // end goes inside it, not beside it.
    const auto withSeparator = [](const QString& folder) {
        // Empty stays empty, so an empty start leaves OK disabled; "/home/a" becomes "/home/a/",
        // and "/" stays "/".
        return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
    };
    connect(tree_, &ShellFolderTree::folderChanged, name_,
            [this, withSeparator](const QString& folder) { name_->setText(withSeparator(folder)); });
    connect(name_, &QLineEdit::textChanged, this,
            [this](const QString& text) { ok_->setEnabled(!text.isEmpty()); });
    // cleanPath drops doubled and trailing separators and "." parts first, so withSeparator adds
    // exactly one.
    const QString start = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
    name_->setText(withSeparator(start));
    // Set here as well because setText on an already empty box emits no textChanged, so the
    // handler above would never run for an empty start.
    ok_->setEnabled(!start.isEmpty());
    if (!start.isEmpty())
        tree_->selectFolder(start);
    name_->setFocus();
}

QString FolderDialog::folder() const {
    const QString text = name_->text();
    if (text.isEmpty())
        return QString();
    // cleanPath also removes the trailing separator the box shows, so the result ends in the
    // folder's name; an empty box gives an empty string, not the tree's folder.
    return QDir::cleanPath(absolutePath(joinPath(tree_->selectedFolder(), text)));
}

} // namespace platform
