#include "frame/NewHTMLwiz.h"

#include "frame/MDIFrame.h"
#include "services/QuilHelp.h"
#include "platform/Application.h"
#include "platform/Named.h"
#include "platform/Paths.h"
#include "platform/ShellFolderTree.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::Ui;

namespace pagewizard {

Page buildPage(const Answers& a) {
    Page page;
    QString text = QStringLiteral("<HTML>\r\n<HEAD>\r\n");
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
        if (a.scriptFile.isEmpty()) {
            page.missingSource = true;
            break;
        }
        text += QStringLiteral("<SCRIPT Language=\"JavaScript\" src=\"")
                + (a.projectOpen ? QStringLiteral("js-bin/") : QString()) + a.scriptFile
                + QStringLiteral("\">\r\n</SCRIPT>\r\n");
        page.copyScript = true;
        break;
    }
    text += QStringLiteral("</HEAD>\r\n<BODY");
    const std::pair<const char*, const QString*> attributes[] = {
        {"background", &a.image}, {"bgcolor", &a.bgColor},   {"text", &a.textColor},
        {"link", &a.linkColor},   {"alink", &a.alinkColor}, {"vlink", &a.vlinkColor},
    };
    for (const auto& [name, value] : attributes)
        if (!value->isEmpty())
            text += QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + *value + QLatin1Char('"');
    page.copyImage = !a.image.isEmpty();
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

// Wrapped to the page's width, as tall as that makes it; its own idea of a
// width would widen the wizard.
QLabel* explanation(const char* text) {
    QLabel* label = plainLabel(text);
    label->setWordWrap(true);
    QSizePolicy policy = label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    label->setSizePolicy(policy);
    return label;
}

constexpr int kPageWidthInCharacters = 52;

QPushButton* dotsButton(const char* name) {
    auto* button = named(new QPushButton(QStringLiteral("...")), name);
    button->setFixedWidth(28);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TNewHWiz::TNewHWiz(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("NewHWiz"));
    setWindowTitle(QStringLiteral("HTML Page Wizard"));

    auto* side = named(new QWidget(this), "Panel1");
    side->setAutoFillBackground(true);
    QPalette teal = side->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    side->setPalette(teal);
    auto* picture = named(new QLabel(side), "Image1");
    picture->setFixedSize(110, 265);
    if (FrameForm)
        picture->setPixmap(FrameForm->WizardPicture());
    auto* title = named(plainLabel("Page Wizard"), "Label1");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QPalette navy = title->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    title->setPalette(navy);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->addWidget(title);
    sideLayout->addWidget(picture);
    sideLayout->addStretch(1);

    PageControl = named(new QTabWidget(this), "PageControl");
    PageControl->tabBar()->hide();
    // The designed width at the designed font, wider with a larger one.
    PageControl->setMinimumWidth(PageControl->fontMetrics().averageCharWidth() * kPageWidthInCharacters);
    auto page = [this](const char* name, const char* text) {
        auto* tab = named(new QWidget, name);
        auto* layout = new QGridLayout(tab);
        layout->addWidget(explanation(text), 0, 0, 1, 3);
        PageControl->addTab(tab, QString());
        return layout;
    };
    auto row = [](QGridLayout* layout, const char* caption, QLineEdit* edit, QPushButton* button) {
        const int r = layout->rowCount();
        layout->addWidget(plainLabel(caption), r, 0);
        layout->addWidget(edit, r, 1);
        if (button)
            layout->addWidget(button, r, 2);
    };

    QGridLayout* tab1 = page("Tab1", "This Wizard will help you create an HTML page with all the standard "
                                     "properties set. Please enter a title for the page and click next.");
    EditTitle = named(new QLineEdit, "EditTitle");
    row(tab1, "Page Title:", EditTitle, nullptr);
    tab1->setRowStretch(tab1->rowCount(), 1);

    QGridLayout* tab2 = page("Tab2", "Choose a background image using the browse button for the "
                                     "background of the HTML page.");
    Editimg = named(new QLineEdit, "Editimg");
    BrowseBut = dotsButton("BrowseBut");
    row(tab2, "Image File:", Editimg, BrowseBut);
    tab2->setRowStretch(tab2->rowCount(), 1);

    QGridLayout* tab3 = page("Tab3", "Choose the color you want to represent the different elements of "
                                     "the HTML page. If you do not want a pre-defined element color just "
                                     "leave it blank.");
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
        *c.button = dotsButton(c.buttonName);
        row(tab3, c.caption, edit, *c.button);
        connect(*c.button, &QPushButton::clicked, this, [edit] {
            if (FrameForm)
                edit->setText(FrameForm->PickColor()); // Cancel empties the box
        });
    }

    QGridLayout* tab4 = page("Tab4", "Select whether or not you would like a <SCRIPT> tag included for "
                                     "JavaScript. You may also select an external JavaScript file (*.js) "
                                     "to use as source for the <SCRIPT> tag.");
    auto* group = named(new QGroupBox(QStringLiteral("JavaScript")), "GroupBox1");
    Radio1 = named(new QRadioButton(QStringLiteral("No JavaScript tag.")), "Radio1");
    Radio2 = named(new QRadioButton(QStringLiteral("Include a JavaScript tag only.")), "Radio2");
    Radio3 = named(new QRadioButton(QStringLiteral("Include a JavaScript source file.")), "Radio3");
    auto* radios = new QVBoxLayout(group);
    for (QRadioButton* radio : {Radio1, Radio2, Radio3}) {
        radios->addWidget(radio);
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RadioClick();
        });
    }
    tab4->addWidget(group, tab4->rowCount(), 0, 1, 3);
    Label14 = named(plainLabel("JavaScript source file:"), "Label14");
    EditJS = named(new QLineEdit, "EditJS");
    ButJS = dotsButton("ButJS");
    const int jsRow = tab4->rowCount();
    tab4->addWidget(Label14, jsRow, 0);
    tab4->addWidget(EditJS, jsRow, 1);
    tab4->addWidget(ButJS, jsRow, 2);
    tab4->setRowStretch(tab4->rowCount(), 1);

    auto* tab5 = named(new QWidget, "Tab5");
    DirBox1 = named(new ShellFolderTree(tab5), "DirBox1");
    EditDir = named(new QLineEdit(tab5), "EditDir");
    EditName = named(new QLineEdit(tab5), "EditName");
    auto* fileBoxes = new QVBoxLayout;
    fileBoxes->addWidget(explanation("Please enter a path and filename for the page you wish to create. "
                                     "If the directory does not exist, it will be created. Click Finish "
                                     "when you are done, or go back to make any changes."));
    fileBoxes->addWidget(plainLabel("Enter a path for the page."));
    fileBoxes->addWidget(EditDir);
    fileBoxes->addWidget(plainLabel("Enter a filename for the page."));
    fileBoxes->addWidget(EditName);
    fileBoxes->addWidget(explanation("The filename must be unique. You will be prompted if the file "
                                     "already exists in the directory you choose."));
    fileBoxes->addStretch(1);
    auto* tab5Layout = new QHBoxLayout(tab5);
    tab5Layout->addWidget(DirBox1, 1);
    tab5Layout->addLayout(fileBoxes, 1);
    PageControl->addTab(tab5, QString());

    HelpB = named(new QPushButton(QStringLiteral("&Help")), "HelpB");
    NextB = named(new QPushButton(QStringLiteral("&Next >>")), "NextB");
    BackB = named(new QPushButton(QStringLiteral("<< &Back")), "BackB");
    FinishB = named(new QPushButton(QStringLiteral("&Finish")), "FinishB");
    CancelB = named(new QPushButton(QStringLiteral("&Cancel")), "CancelB");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {HelpB, NextB, BackB, FinishB, CancelB}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    NextB->setDefault(true);

    auto* right = new QVBoxLayout;
    right->addWidget(PageControl, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 6);
    layout->addWidget(side);
    layout->addLayout(right, 1);
    // As large as the pages need at the current font, wrapped texts at their
    // full height, and no other size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(PageControl, &QTabWidget::currentChanged, this, &TNewHWiz::PageControlChange);
    connect(NextB, &QPushButton::clicked, this,
            [this] { PageControl->setCurrentIndex(PageControl->currentIndex() + 1); });
    connect(BackB, &QPushButton::clicked, this,
            [this] { PageControl->setCurrentIndex(PageControl->currentIndex() - 1); });
    connect(FinishB, &QPushButton::clicked, this, &TNewHWiz::FinishBClick);
    connect(CancelB, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpB, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("IDH_newhtmlwiz")); });
    connect(BrowseBut, &QPushButton::clicked, this, &TNewHWiz::BrowseButClick);
    connect(ButJS, &QPushButton::clicked, this, &TNewHWiz::ButJSClick);
    connect(DirBox1, &ShellFolderTree::folderChanged, EditDir, &QLineEdit::setText);
}

void TNewHWiz::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // At its final size, before it appears.
    platform::centreOnScreen(*this);
    FormShow();
}

// Every run starts afresh.
void TNewHWiz::FormShow() {
    PageControl->setCurrentIndex(0);
    PageControlChange();
    EditDir->setText(DirBox1->selectedFolder());
    CopyImage = CopyScript = false;
    for (QLineEdit* box : {EditJS, EditTitle, EditBGCL, EditTCL, EditLCL, EditALCL, EditVLCL, EditName, Editimg})
        box->clear();
    PageText.clear();
    ImageFilePath.clear();
    ScriptFilePath.clear();
    Radio1->setChecked(true);
    RadioClick();
    EditTitle->setFocus();
}

// Finish only on the last page, Back everywhere but on the first.
void TNewHWiz::PageControlChange() {
    const int page = PageControl->currentIndex();
    const bool last = page == PageControl->count() - 1;
    BackB->setEnabled(page > 0);
    FinishB->setEnabled(last);
    NextB->setEnabled(!last);
}

void TNewHWiz::RadioClick() {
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
    const QPointer<TNewHWiz> self(this);
    const imagepicker::Results chosen = FrameForm->ShowImagePicker();
    if (!self)
        return;
    Editimg->setText(chosen.ref);
    ImageFilePath = chosen.path;
}

void TNewHWiz::ButJSClick() {
    const QString path = Ui::instance().openFileName(
        QStringLiteral("Include JavaScript File"), QString(),
        platform::qtFilter(QStringLiteral("JavaScript Files (*.js)|*.js")));
    if (path.isEmpty())
        return;
    EditJS->setText(QFileInfo(path).fileName());
    ScriptFilePath = path;
}

void TNewHWiz::GetWiz() {
    pagewizard::Answers a;
    a.title = EditTitle->text();
    a.image = Editimg->text();
    a.bgColor = EditBGCL->text();
    a.textColor = EditTCL->text();
    a.linkColor = EditLCL->text();
    a.alinkColor = EditALCL->text();
    a.vlinkColor = EditVLCL->text();
    a.script = Radio3->isChecked()   ? pagewizard::Script::Source
               : Radio2->isChecked() ? pagewizard::Script::Tag
                                     : pagewizard::Script::None;
    a.scriptFile = EditJS->text();
    a.projectOpen = FrameForm && !FrameForm->ProjectFile.isEmpty();
    a.projectRoot = FrameForm ? FrameForm->ProjectRoot : QString();
    const pagewizard::Page page = pagewizard::buildPage(a);
    if (page.missingSource)
        Ui::instance().showMessage(pagewizard::kMissingSource);
    PageText = page.text;
    CopyImage = page.copyImage;
    CopyScript = page.copyScript;
}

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
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        ui.showMessage(QStringLiteral("Cannot create ") + EditDir->text());
        return;
    }
    const QString path = platform::joinPath(folder, EditName->text() + QStringLiteral(".html"));
    if (QFileInfo::exists(path)) {
        ui.showMessage(QStringLiteral("That File already exists!"));
        DirBox1->selectFolder(QFileInfo(path).path());
        EditDir->setText(QFileInfo(path).path());
        return;
    }
    GetWiz();
    hide();
    if (!FrameForm)
        return;
    QStringList support;
    if (CopyImage)
        support << ImageFilePath;
    if (CopyScript)
        support << ScriptFilePath;
    const QString image = CopyImage ? ImageFilePath : QString();
    const QPointer<TNewHWiz> self(this);
    // The picture once more, now offered for the new page's folder.
    if (FrameForm->HWizard(path, PageText, support))
        FrameForm->CopyFileW(image);
    if (self)
        done(QDialog::Rejected);
}
