/*
 * Builds the dialog in which the author names the JavaScript file that receives a wizard's
 * function. The constructor lays out the widgets at a fixed size and connects the buttons. Each
 * show that the program asks for resets the three results through FormShow. A click on the list or
 * a browse fills the File box and sets FromDisk, while OK with a non-empty box stores LibraryFile
 * and clears Cancelled. Every other way out goes through reject and leaves Cancelled true.
 */
#include "frame/JSLibrary.h"

#include "frame/Projects.h"
#include "services/QuilHelp.h"
#include "platform/Named.h"
#include "platform/Paths.h"
#include "platform/Ui.h"
#include "platform/VisibleText.h"
#include "platform/WrappedLabel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::Ui;

// Holds no dialog until the program assigns one or calls makeWith; before then it reads as null.
frame::MadeOnUse<TFormJSLib> FormJSLib;

namespace {

// The least width of the explanatory text; the fixed-size layout grows past it only when the font
// needs more.
constexpr int kTextWidth = 279;

QLabel* centred(const QString& text, QWidget* parent) {
    auto* l = new platform::WrappedLabel(text, parent);
    l->setAlignment(Qt::AlignHCenter);
    return l;
}

// Enter belongs to OK alone.
QPushButton* button(const QString& text, QWidget* parent) {
    // Turning autoDefault off keeps this button from becoming the default while it has the focus.
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFormJSLib::TFormJSLib(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormJSLib"));
    setWindowTitle(QStringLiteral("JavaScript Library Files"));

    Label2 = named(centred(QStringLiteral("Select an open JavaScript file to insert the function into "
                                          "or use the \".../Browse\" button to add to an existing "
                                          "file or create a new JavaScript file."),
                           this),
                   "Label2");
    Label4 = named(centred(QStringLiteral("Note: If you have an open project file, this file will be "
                                          "automatically created or copied to the \"js-bin\""),
                           this),
                   "Label4");
    Label1 = named(centred(QStringLiteral("Currently open JavaScript Files"), this), "Label1");
    List1 = named(new QListWidget(this), "List1");
    List1->setItemDelegate(new platform::VisibleTextDelegate(List1));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setFocusPolicy(Qt::ClickFocus); // not reached with Tab
    Label3 = named(new QLabel(QStringLiteral("File:"), this), "Label3");
    Label3->setTextFormat(Qt::PlainText);
    EditFile = named(new QLineEdit(this), "EditFile");
    // The File box is also left out of Tab; it has to be clicked to be typed into.
    EditFile->setFocusPolicy(Qt::ClickFocus);
    ButCreate = named(button(QStringLiteral("..."), this), "ButCreate");
    ButCreate->setFixedWidth(25);
    const OkCancelHelp made = okCancelHelp(this, QStringLiteral("&OK"), {.helpFirst = true});
    Button1 = made.ok;
    Button2 = made.cancel;
    Button3 = made.help;
    for (QPushButton* b : {Button1, Button2, Button3})
        b->setAutoDefault(false); // Enter belongs to OK alone

    auto* file = new QHBoxLayout;
    file->addWidget(Label3);
    file->addWidget(EditFile, 1);
    file->addWidget(ButCreate);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Label4);
    layout->addWidget(Label1);
    layout->addWidget(List1, 1);
    layout->addLayout(file);
    layout->addLayout(buttons);
    // The designed width, or wider where the texts need it at the current
    // font, wrapped texts at their full height; no other size.
    Label2->setMinimumWidth(kTextWidth);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The tab order is browse, Help, OK, Cancel; the list and the File box are reached only by
    // clicking.
    setTabOrder(ButCreate, Button3);
    setTabOrder(Button3, Button1);
    setTabOrder(Button1, Button2);

    connect(List1, &QListWidget::itemClicked, this, &TFormJSLib::List1Click);
    connect(ButCreate, &QPushButton::clicked, this, &TFormJSLib::ButCreateClick);
    connect(Button1, &QPushButton::clicked, this, &TFormJSLib::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormJSLib::reject);
    connect(Button3, &QPushButton::clicked, this, &TFormJSLib::Button3Click);
}

void TFormJSLib::FormShow() {
    // Clears the last run's answer. FromDisk starts true, so a name that is only typed reads as
    // coming from disk.
    LibraryFile.clear();
    Cancelled = true;
    FromDisk = true;
    EditFile->clear();
}

void TFormJSLib::List1Click() {
    if (const QListWidgetItem* item = List1->currentItem())
        EditFile->setText(item->text());
    // Set false even when the click left no current item.
    FromDisk = false;
}

void TFormJSLib::ButCreateClick() {
    // Without an open project, browseFolder_ keeps its value from the last browse.
    const QString project = projectFile ? projectFile() : QString();
    if (!project.isEmpty())
        browseFolder_ = platform::joinPath(projects::projectFolder(project), projects::kScriptFolder);
    // An existing library is added to, so choosing one asks nothing.
    QString path = Ui::instance().saveFileName(QStringLiteral("Create or Add to JavaScript File"),
                                               browseFolder_,
                                               platform::qtFilter(QStringLiteral("JavaScript Files (*.js)|*.js")),
                                               nullptr, false);
    if (path.isEmpty())
        return;
    // A name with no suffix gets ".js", so "lib" becomes "lib.js"; "lib.txt" keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".js");
    EditFile->setText(path);
    FromDisk = true;
}

void TFormJSLib::Button1Click() {
    // An empty box keeps the dialog open, and the results stay as FormShow set them.
    if (EditFile->text().isEmpty()) {
        Ui::instance().messageBox(QStringLiteral("File Error"),
                                  QStringLiteral("You must enter a filename to embed the script to"),
                                  Ui::Icon::Warning, Ui::Ok);
        return;
    }
    Cancelled = false;
    LibraryFile = EditFile->text();
    // The window reads the results, never the modal result.
    done(QDialog::Rejected);
}

// Cancel is connected here, and QDialog routes Esc and the close box here as well, so every way
// out other than OK leaves Cancelled true.
void TFormJSLib::reject() {
    Cancelled = true;
    QDialog::reject();
}

void TFormJSLib::Button3Click() {
    ShowHelpTopic(QStringLiteral("IDH_jslib"));
}

void TFormJSLib::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a window is restored,
    // so these leave the current entries alone.
    if (!event->spontaneous())
        FormShow();
}
