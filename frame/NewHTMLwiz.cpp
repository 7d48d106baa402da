/*
 * Builds a new HTML page from a five-page wizard. The wizard's boxes are reset by FormShow and
 * filled by the author and the browse buttons. FinishBClick checks the file name and folder, then
 * calls GetWiz, which packs the boxes into Answers for buildPage and keeps the page text and its
 * copy flags. The text, the target path and the chosen support files then go to
 * FrameForm->HWizard. WindowWatch guards each step after a modal call, so nothing touches the
 * wizard once it has been destroyed.
 */
#include "frame/NewHTMLwiz.h"

#include "frame/MDIFrame.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/Paths.h"
#include "platform/ShellFolderTree.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::Ui;

namespace pagewizard {

// Builds the page text in a fixed order: head, optional BASE, generator META and TITLE, the script
// part, then BODY. For example, an empty title with no project and Script::None gives "<HTML>",
// "<HEAD>", the META line, "<TITLE>Title Goes Here</TITLE>" and a blank line before "</HEAD>".
Page buildPage(const Answers& a) {
    Page page;
    QString text = QStringLiteral("<HTML>\r\n<HEAD>\r\n");
    // The project root goes into the BASE href exactly as stored, with no escaping.
    if (a.projectOpen)
        text += QStringLiteral("<Base href=\"") + a.projectRoot + QStringLiteral("\">\r\n");
    text += QStringLiteral("<META name=\"Generator\" content=\"Quillomatic 3.0\">\r\n<TITLE>")
            + (a.title.isEmpty() ? QStringLiteral("Title Goes Here") : a.title)
            + QStringLiteral("</TITLE>\r\n");
    switch (a.script) {
    case Script::None:
        text += QStringLiteral("\r\n");
        break;
    case Script::Tag:
        text += QStringLiteral("<SCRIPT Language=\"JavaScript\">\r\n\r\n\r\n\r\n\r\n\r\n</SCRIPT>\r\n");
        break;
    case Script::Source:
        // Without a file name, no SCRIPT element is written and copyScript stays false. Unlike
        // Script::None, no blank line is added either. The caller shows kMissingSource.
        if (a.scriptFile.isEmpty()) {
            page.missingSource = true;
            break;
        }
        // Inside a project the src points into "js-bin/", the folder where projects put .JS
        // members. For example, "menu.js" with a project open gives src="js-bin/menu.js".
        text += QStringLiteral("<SCRIPT Language=\"JavaScript\" src=\"")
                + (a.projectOpen ? QStringLiteral("js-bin/") : QString()) + a.scriptFile
                + QStringLiteral("\">\r\n</SCRIPT>\r\n");
        page.copyScript = true;
        break;
    }
    text += QStringLiteral("</HEAD>\r\n<BODY");
    // The table fixes the attribute order. An empty box leaves its attribute out, so only bgcolor
    // "#FFFFFF" gives <BODY bgcolor="#FFFFFF">.
    const std::pair<const char*, const QString*> attributes[] = {
        {"background", &a.image}, {"bgcolor", &a.bgColor},   {"text", &a.textColor},
        {"link", &a.linkColor},   {"alink", &a.alinkColor}, {"vlink", &a.vlinkColor},
    };
    for (const auto& [name, value] : attributes)
        if (!value->isEmpty())
            text += QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + *value + QLatin1Char('"');
    // The image is copied exactly when a background attribute was written, whether the box was
    // typed or filled by the picker.
    page.copyImage = !a.image.isEmpty();
    // The body is eight empty CR LF lines, followed by the closing tags and the end comment.
    text += QStringLiteral(">\r\n") + QStringLiteral("\r\n").repeated(8)
            + QStringLiteral("</BODY>\r\n</HTML>\r\n<!--End of document-->\r\n");
    page.text = text;
    return page;
}

} // namespace pagewizard

namespace {

// Plain text: the designed texts name tags such as "<SCRIPT>".
QLabel* plainLabel(const char* text) {
    auto* label = new QLabel(QLatin1String(text));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Pages are added in the order the author steps through them. On each page an empty last row with
// stretch 1 takes the spare height, which keeps the rows at the top.
TNewHWiz::TNewHWiz(QWidget* parent)
    // Made by the main window, or without one in a test of its texts.
    : WizardFrame(FrameForm, {"NewHWiz", "HTML Page Wizard", "IDH_newhtmlwiz", "Page Wizard"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create an HTML page with all the "
                                               "standard properties set. Please enter a title for the page "
                                               "and click next."));
    EditTitle = named(new QLineEdit, "EditTitle");
    addRow(tab1, QStringLiteral("Page Title:"), EditTitle);
    tab1->setRowStretch(tab1->rowCount(), 1);

    QGridLayout* tab2 = addPage(QStringLiteral("Choose a background image using the browse button for the "
                                               "background of the HTML page."));
    Editimg = named(new QLineEdit, "Editimg");
    BrowseBut = wizard::dotsButton("BrowseBut");
    addRow(tab2, QStringLiteral("Image File:"), Editimg, BrowseBut);
    tab2->setRowStretch(tab2->rowCount(), 1);

    QGridLayout* tab3 = addPage(QStringLiteral("Choose the color you want to represent the different "
                                               "elements of the HTML page. If you do not want a pre-defined "
                                               "element color just leave it blank."));
    // The table lets one loop make all five box and button pairs. Through the pointers it stores
    // each pair into its member fields, so the fields are set before GetWiz and FormShow use them.
    struct Colour {
        const char* caption;
        QLineEdit** edit;
        const char* editName;
        QPushButton** button;
        const char* buttonName;
    };
    const Colour colours[] = {
        {"Background Color:", &EditBGCL, "EditBGCL", &ButBGCL, "ButBGCL"},
        {"Text Color:", &EditTCL, "EditTCL", &ButTCL, "ButTCL"},
        {"Link Color:", &EditLCL, "EditLCL", &ButLCL, "ButLCL"},
        {"Active Link Color:", &EditALCL, "EditALCL", &ButALCL, "ButALCL"},
        {"Visited Link Color:", &EditVLCL, "EditVLCL", &ButVLCL, "ButVLCL"},
    };
    for (const Colour& c : colours) {
        QLineEdit* edit = *c.edit = named(new QLineEdit, c.editName);
        *c.button = wizard::dotsButton(c.buttonName);
        addRow(tab3, QLatin1String(c.caption), edit, *c.button);
        // The lambda captures the box itself rather than the member field. Each button therefore
        // fills only its own box.
        connect(*c.button, &QPushButton::clicked, this, [this, edit] {
            if (!FrameForm)
                return;
            // PickColor is modal; the wizard may be destroyed while it is open, so the box is
            // written only if the window is still there.
            const platform::WindowWatch watch(this);
            const QString colour = FrameForm->PickColor();
            if (!watch.gone())
                edit->setText(colour); // Cancel empties the box
        });
    }
    tab3->setRowStretch(tab3->rowCount(), 1);

    QGridLayout* tab4 = addPage(QStringLiteral("Select whether or not you would like a <SCRIPT> tag included "
                                               "for JavaScript. You may also select an external JavaScript "
                                               "file (*.js) to use as source for the <SCRIPT> tag."));
    Radio1 = named(new QRadioButton(QStringLiteral("No JavaScript tag.")), "Radio1");
    Radio2 = named(new QRadioButton(QStringLiteral("Include a JavaScript tag only.")), "Radio2");
    Radio3 = named(new QRadioButton(QStringLiteral("Include a JavaScript source file.")), "Radio3");
    // A column span of -1 lets the group stretch across every column of the grid.
    tab4->addWidget(radioGroup("GroupBox1", QStringLiteral("JavaScript"), {Radio1, Radio2, Radio3}),
                    tab4->rowCount(), 0, 1, -1);
    Label14 = named(plainLabel("JavaScript source file:"), "Label14");
    EditJS = named(new QLineEdit, "EditJS");
    ButJS = wizard::dotsButton("ButJS");
    // The row is read once so the label, box and button share it.
    const int jsRow = tab4->rowCount();
    tab4->addWidget(Label14, jsRow, 0);
    tab4->addWidget(EditJS, jsRow, 1);
    tab4->addWidget(ButJS, jsRow, 2);
    tab4->setRowStretch(tab4->rowCount(), 1);

    // The folder tree beside the boxes, as tall as the page.
    QGridLayout* tab5 = addPage();
    DirBox1 = named(new ShellFolderTree, "DirBox1");
    EditDir = named(new QLineEdit, "EditDir");
    EditName = named(new QLineEdit, "EditName");
    auto* fileBoxes = new QVBoxLayout;
    fileBoxes->addWidget(textLabel(QStringLiteral("Please enter a path and filename for the page you wish to "
                                                  "create. If the directory does not exist, it will be created. "
                                                  "Click Finish when you are done, or go back to make any "
                                                  "changes.")));
    fileBoxes->addWidget(plainLabel("Enter a path for the page."));
    fileBoxes->addWidget(EditDir);
    fileBoxes->addWidget(plainLabel("Enter a filename for the page."));
    fileBoxes->addWidget(EditName);
    fileBoxes->addWidget(textLabel(QStringLiteral("The filename must be unique. You will be prompted if the "
                                                  "file already exists in the directory you choose.")));
    fileBoxes->addStretch(1);
    tab5->addWidget(DirBox1, 0, 0);
    tab5->addLayout(fileBoxes, 0, 1);
    // The tree wide enough that a folder's name reads whole; the page
    // widens where the boxes need the room.
    DirBox1->setMinimumWidth(DirBox1->widthForNames(32));
    tab5->setColumnStretch(0, 1);

    connect(BrowseBut, &QPushButton::clicked, this, &TNewHWiz::BrowseButClick);
    connect(ButJS, &QPushButton::clicked, this, &TNewHWiz::ButJSClick);
    // Picking a folder in the tree overwrites whatever path was typed into EditDir.
    connect(DirBox1, &ShellFolderTree::folderChanged, EditDir, &QLineEdit::setText);
}

// Every run starts afresh.
void TNewHWiz::FormShow() {
    // The path box starts from the tree's current folder. Every answer, flag and stored path from
    // an earlier run is cleared.
    EditDir->setText(DirBox1->selectedFolder());
    CopyImage = CopyScript = false;
    for (QLineEdit* box : {EditJS, EditTitle, EditBGCL, EditTCL, EditLCL, EditALCL, EditVLCL, EditName, Editimg})
        box->clear();
    PageText.clear();
    ImageFilePath.clear();
    ScriptFilePath.clear();
    // Radio1 is checked before SetControls, so the source file box starts empty and disabled.
    Radio1->setChecked(true);
    SetControls();
    EditTitle->setFocus();
}

void TNewHWiz::SetControls() {
    // Leaving the source option clears EditJS, so a file name chosen earlier does not reach GetWiz
    // under another choice.
    const bool source = Radio3->isChecked();
    if (!source)
        EditJS->clear();
    for (QWidget* w : {static_cast<QWidget*>(ButJS), static_cast<QWidget*>(Label14),
                       static_cast<QWidget*>(EditJS)})
        w->setEnabled(source);
}

void TNewHWiz::BrowseButClick() {
    if (!FrameForm)
        return;
    const platform::WindowWatch watch(this);
    // The image picker is modal; after it, the wizard is touched only if it still exists.
    const imagepicker::Results chosen = FrameForm->ShowImagePicker();
    if (watch.gone())
        return;
    // The box gets the reference to write into the page, and ImageFilePath keeps the file to copy.
    Editimg->setText(chosen.ref);
    ImageFilePath = chosen.path;
}

void TNewHWiz::ButJSClick() {
    const QString path = Ui::instance().openFileName(
        QStringLiteral("Include JavaScript File"), QString(),
        platform::qtFilter(QStringLiteral("JavaScript Files (*.js)|*.js")));
    if (path.isEmpty())
        return;
    // Only the file name goes into the page's src. The full path is kept in ScriptFilePath for the
    // copy. A cancelled dialog changes nothing.
    EditJS->setText(QFileInfo(path).fileName());
    ScriptFilePath = path;
}

// Gathers the boxes into Answers and runs buildPage. It sets PageText and both copy flags before
// any message appears.
void TNewHWiz::GetWiz() {
    pagewizard::Answers a;
    a.title = EditTitle->text();
    a.image = Editimg->text();
    a.bgColor = EditBGCL->text();
    a.textColor = EditTCL->text();
    a.linkColor = EditLCL->text();
    a.alinkColor = EditALCL->text();
    a.vlinkColor = EditVLCL->text();
    // Radio3 wins over Radio2; with neither checked, the choice is None.
    a.script = Radio3->isChecked()   ? pagewizard::Script::Source
               : Radio2->isChecked() ? pagewizard::Script::Tag
                                     : pagewizard::Script::None;
    a.scriptFile = EditJS->text();
    // Without a main window there is no project, so no BASE tag and no "js-bin/" prefix are
    // written.
    a.projectOpen = FrameForm && !FrameForm->ProjectFile.isEmpty();
    a.projectRoot = FrameForm ? FrameForm->ProjectRoot : QString();
    const pagewizard::Page page = pagewizard::buildPage(a);
    PageText = page.text;
    CopyImage = page.copyImage;
    CopyScript = page.copyScript;
    // Last: the window may go while it is shown.
    if (page.missingSource)
        Ui::instance().showMessage(pagewizard::kMissingSource);
}

// Checks run in order: name, path, folder, existing file. Each failure shows a message and leaves
// the wizard open on its page.
void TNewHWiz::FinishBClick() {
    Ui& ui = Ui::instance();
    if (EditName->text().isEmpty()) {
        ui.showMessage(QStringLiteral("You must enter a name for the file!"));
        return;
    }
    if (EditDir->text().isEmpty()) {
        ui.showMessage(QStringLiteral("You must enter a path for the file to be saved in!"));
        return;
    }
    const QString folder = platform::absolutePath(EditDir->text());
    // QDir::mkdir makes only the last folder of the path, so a path whose parent is missing ends
    // in "Cannot create".
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        ui.showMessage(QStringLiteral("Cannot create ") + EditDir->text());
        return;
    }
    // ".html" is always appended. For example, name "index" in folder "site" gives joinPath of the
    // absolute "site" and "index.html".
    const QString path = platform::joinPath(folder, EditName->text() + QStringLiteral(".html"));
    const platform::WindowWatch watch(this);
    // For an existing file, the tree and path box move to that file's folder, and the wizard stays
    // open so the author can choose another name.
    if (QFileInfo::exists(path)) {
        ui.showMessage(QStringLiteral("That File already exists!"));
        if (watch.gone())
            return;
        DirBox1->selectFolder(QFileInfo(path).path());
        EditDir->setText(QFileInfo(path).path());
        return;
    }
    // GetWiz may show a message box, so the window is checked again afterwards.
    GetWiz();
    if (watch.gone())
        return;
    hide();
    if (!FrameForm)
        return;
    // The support files follow the copy flags. CopyImage follows the image box, so a typed
    // reference adds ImageFilePath as it stands.
    QStringList support;
    if (CopyImage)
        support << ImageFilePath;
    if (CopyScript)
        support << ScriptFilePath;
    // The image path is taken now, before HWizard runs, so the later copy uses this run's choice.
    const QString image = CopyImage ? ImageFilePath : QString();
    // The picture once more, now offered for the new page's folder.
    if (FrameForm->HWizard(path, PageText, support) && !watch.gone())
        FrameForm->CopyFileW(image);
    // The wizard closes itself only if HWizard and the copy left it alive.
    if (!watch.gone())
        closeWizard();
}
