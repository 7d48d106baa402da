/*
 * Builds and runs a dialog that creates a new site project from a folder, a file name and an
 * optional server URL. The folder can be picked in the tree, which copies it into the path field,
 * or typed; typing unchecks the local-test box, and unchecking empties the URL. Checking the box
 * fills the URL from the path through projects::folderUrl. OK checks the name and then the folder,
 * makes the folder and its three subfolders, and refuses an existing project file. It then hides
 * the dialog, passes the file and URL to FrameForm's HProject, and closes the dialog if it still
 * exists.
 */
#include "frame/Hproj.h"

#include "frame/MDIFrame.h"
#include "frame/Projects.h"
#include "services/QuilHelp.h"
#include "platform/Application.h"
#include "platform/Named.h"
#include "platform/Paths.h"
#include "platform/ShellFolderTree.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

using platform::Ui;

namespace {

QLabel* plainLabel(const char* text, QWidget* parent) {
    // Plain text, so the label shows its characters as they are and never as rich text.
    auto* label = new QLabel(QLatin1String(text), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* wrapped(const char* text, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

TFormHP::TFormHP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormHP"));
    setWindowTitle(QStringLiteral("New Site Project"));

    DirBox1 = named(new ShellFolderTree(this), "DirBox1");
    // The designed width at the usual font, wider at a larger one.
    DirBox1->setFixedWidth(std::max(153, DirBox1->fontMetrics().averageCharWidth() * 22));
    auto* label2 = named(
        wrapped("Please enter a path and filename for the project you wish to create. The project "
                "file is a data file used to keep track of pages, JavaScript files and images for a "
                "web site project. If the path does not exist it will be created.",
                this),
        "Label2");
    EditDir = named(new QLineEdit(this), "EditDir");
    EditName = named(new QLineEdit(this), "EditName");
    auto* label5 = named(plainLabel("Note:", this), "Label5");
    QFont bold = label5->font();
    bold.setBold(true);
    label5->setFont(bold);
    auto* label6 = named(wrapped("If you will be testing this site on your local drive, please click "
                                 "help for instructions on the URL path requirements.",
                                 this),
                         "Label6");
    Check1 = named(new QCheckBox(QStringLiteral("Check here to test site on local drive, or enter the URL"),
                                 this),
                   "Check1");
    EditURL = named(new QLineEdit(this), "EditURL");
    ButOK = named(new QPushButton(QStringLiteral("&OK"), this), "ButOK");
    ButCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "ButCancel");
    HelpBut = named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
    // Enter does not press OK.
    for (QPushButton* button : {ButOK, ButCancel, HelpBut})
        button->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(label2);
    right->addWidget(named(plainLabel("Enter a path for the project.", this), "Label1"));
    right->addWidget(EditDir);
    right->addWidget(named(plainLabel("Enter a filename for the project.", this), "Label3"));
    right->addWidget(EditName);
    auto* note = new QHBoxLayout;
    note->addWidget(label5, 0, Qt::AlignTop);
    note->addWidget(label6, 1);
    right->addLayout(note);
    right->addWidget(Check1);
    right->addWidget(named(plainLabel("path to the main directory on the server.", this), "Label4"));
    right->addWidget(EditURL);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButOK);
    buttons->addWidget(ButCancel);
    buttons->addWidget(HelpBut);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(DirBox1);
    layout->addLayout(right, 1);
    // As large as the texts need at the current font, wrapped ones at their
    // full height, and no other size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tabbing goes from path to name to URL, then through the three buttons, and reaches the
    // checkbox and the tree last.
    setTabOrder(EditDir, EditName);
    setTabOrder(EditName, EditURL);
    setTabOrder(EditURL, ButOK);
    setTabOrder(ButOK, ButCancel);
    setTabOrder(ButCancel, HelpBut);
    setTabOrder(HelpBut, Check1);
    setTabOrder(Check1, DirBox1);

    connect(DirBox1, &ShellFolderTree::folderChanged, this, &TFormHP::DirBox1Change);
    // textEdited fires only on the user's own edits, so the setText calls from the tree and from
    // showEvent never uncheck the box.
    connect(EditDir, &QLineEdit::textEdited, this, &TFormHP::EditDirKeyUp);
    connect(Check1, &QCheckBox::toggled, this, &TFormHP::Check1Click);
    connect(ButOK, &QPushButton::clicked, this, &TFormHP::ButOKClick);
    connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBut, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("IDH_startproj")); });
}

void TFormHP::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show that comes from the window system, such as restoring from minimised, skips the
    // recentring and keeps whatever path the author has typed.
    if (event->spontaneous())
        return;
    // At its final size, before it appears.
    platform::centreOnScreen(*this);
    // Each show made by the application resets the path to the tree's folder and discards a path
    // typed earlier.
    EditDir->setText(DirBox1->selectedFolder());
    EditName->setFocus();
}

void TFormHP::DirBox1Change(const QString& folder) {
    EditDir->setText(folder);
}

// A folder typed by hand makes the local test URL stale.
void TFormHP::EditDirKeyUp() {
    if (Check1->isChecked())
        Check1->setChecked(false); // which empties the URL
}

void TFormHP::Check1Click() {
    if (Check1->isChecked())
        ParseURL(EditDir->text());
    else
        EditURL->clear();
}

void TFormHP::ParseURL(const QString& folder) {
    EditURL->setText(projects::folderUrl(folder));
}

void TFormHP::ButOKClick() {
    Ui& ui = Ui::instance();
    // The checks run in this order and stop at the first that fails: empty name, refused name,
    // empty path, refused folder.
    if (EditName->text().isEmpty()) {
        ui.showMessage(QStringLiteral("You must enter a name for the project file!"));
        return;
    }
    // Refused before any folder or file is made.
    if (const QString refused = projects::refusedProjectName(EditName->text()); !refused.isEmpty()) {
        ui.showMessage(refused);
        return;
    }
    if (EditDir->text().isEmpty()) {
        ui.beep();
        ui.showMessage(QStringLiteral("You must enter a path for the project file to be saved in!"));
        return;
    }
    if (const QString refused = projects::refusedProjectFolder(EditDir->text()); !refused.isEmpty()) {
        ui.showMessage(refused);
        return;
    }
    // Absolute and without a trailing "/", so that the project folder
    // begins the paths of its members.
    const QString folder = platform::absolutePath(EditDir->text());
    QDir dir(folder);
    // An existing folder is used as it is; a folder that cannot be made stops the process with a
    // message that names the path as typed.
    if (!dir.exists() && !QDir().mkdir(folder)) {
        ui.showMessage(QStringLiteral("Cannot create ") + EditDir->text());
        return;
    }
    for (const char* sub : {"cgi-bin", "js-bin", "images"})
        dir.mkdir(QLatin1String(sub)); // one that exists or cannot be made is no error
    // For example, the folder /home/a/site and the name shop give /home/a/site/shop followed by
    // projects::kExtension.
    const QString projectFile = platform::joinPath(folder, EditName->text() + projects::kExtension);
    if (QFileInfo::exists(projectFile)) {
        ui.beep();
        ui.showMessage(QStringLiteral("There is already a project file by that name in the specified path!"));
        return;
    }
    // The dialog is hidden before the wizard runs, so it is no longer shown while HProject works.
    hide();
    // HProject can destroy this dialog, and the QPointer then reads null, so done is called only
    // while the dialog still exists.
    const QPointer<TFormHP> self(this);
    // Runs the page wizard; a project file that cannot be written has been
    // reported, and the dialog closes either way.
    if (FrameForm)
        FrameForm->HProject(projectFile, EditURL->text());
    if (self)
        done(QDialog::Rejected);
}
