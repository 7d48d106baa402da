/*
 * Builds the New Window Wizard's four pages and turns its answers into a script whose function
 * calls window.open with a URL, a window name and a feature string. The constructor lays out the
 * pages, FormShow resets them, and SetControls enables the trigger groups for the chosen start.
 * answers() copies every control into a WindowAnswers. FinishBClick checks that answer set, then
 * hands the script from buildWindowScript on.
 */
#include "jswiz/WinWiz.h"

#include "platform/Named.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace jswiz {

namespace {

// Indexed by WindowAnswers::Bar, so this order must match that enum; answers() fills bars in the
// same order.
const std::array<const char*, WindowAnswers::BarCount> kBarNames = {
    "toolbar", "location", "directories", "status", "menubar", "scrollbars", "resizable", "copyhistory"};
// Indexed by WindowAnswers::Size; answers() lists its edits in this order, not in the order they
// are laid out.
const std::array<const char*, WindowAnswers::SizeCount> kSizeNames = {
    "width", "height", "screenX", "screenY", "innerWidth", "innerHeight", "outerWidth", "outerHeight"};

} // namespace

// With Toolbar and Status checked and Width "300", the result is "toolbar,status,width=300"; with
// nothing checked or typed it is empty.
QString windowFeatures(const WindowAnswers& a) {
    QStringList items;
    for (size_t i = 0; i < kBarNames.size(); ++i)
        if (a.bars[i])
            items << QLatin1String(kBarNames[i]);
    // Sizes are written exactly as typed, only when their text is not empty.
    for (size_t i = 0; i < kSizeNames.size(); ++i)
        if (!a.sizes[i].isEmpty())
            items << QLatin1String(kSizeNames[i]) + QLatin1Char('=') + a.sizes[i];
    return items.join(QLatin1Char(','));
}

QString missingWindowName(const WindowAnswers& a) {
    return a.function.isEmpty() ? QStringLiteral("You must enter a name for the function!") : QString();
}

// With function "openWin", variable "w" and URL "a.htm" the code is "function openWin(){\r\nvar w
// = window.open(\"a.htm\",\"\",\"<features>\");\r\n}\r\n".
ScriptOutput buildWindowScript(const WindowAnswers& a) {
    ScriptOutput o;
    o.scriptCode = QStringLiteral("function ") + a.function + QStringLiteral("(){\r\n");
    // Without a variable the window.open call stands alone, and its result is not kept.
    if (!a.variable.isEmpty())
        o.scriptCode += QStringLiteral("var ") + a.variable + QStringLiteral(" = ");
    o.scriptCode += QStringLiteral("window.open(\"") + a.url + QStringLiteral("\",\"") + a.windowName
                    + QStringLiteral("\",\"") + windowFeatures(a) + QStringLiteral("\");\r\n}\r\n");
    // OnLoad starts the function with the page; any other start runs it from the chosen link or
    // button, with the trigger fields the author filled in.
    if (a.start == WindowAnswers::Start::OnLoad)
        startWithPage(o, kOnLoad, a.function);
    else
        startFromTrigger(o, a.trigger, a.function, a.fields, LinkEnding::Bare);
    return o;
}

} // namespace jswiz

using jswiz::WindowAnswers;

TFormWinWiz::TFormWinWiz(EditorServices& editor, QWidget* parent)
    : TriggerWizard(editor, {"FormWinWiz", "New Window Wizard", "IDH_winwiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a new window. Select the method to use "
                                               "to open the window."));
    RadioLoad = radio("RadioLoad", QStringLiteral("onLoad (Open Window when document loads)"));
    RadioLink = radio("RadioLink", QStringLiteral("Text Link (Open Window when user clicks a link)"));
    RadioImage = radio("RadioImage", QStringLiteral("Image Link (Open Window when user clicks an image)"));
    RadioButton = radio("RadioButton", QStringLiteral("Button Click (Open Window when user clicks a button)"));
    exclusive({RadioLoad, RadioLink, RadioImage, RadioButton});
    addWide(tab1, {RadioLoad, RadioLink, RadioImage, RadioButton});
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("If the window will be opened when the user clicks a link, image or "
                                               "button, set the properties for the link."));
    addTriggerGroups(tab2);
    // A stretch row below the trigger groups keeps them at the top of the page.
    tab2->setRowStretch(tab2->rowCount(), 1);

    QGridLayout* tab3 = addPage(QStringLiteral("Set the properties of the window you want to create."));
    GroupBox4 = named(new QGroupBox(QStringLiteral("Netscape and Internet Explorer")), "GroupBox4");
    auto* both = new QGridLayout(GroupBox4);
    TbBox = check("TbBox", QStringLiteral("Toolbar"));
    LocBox = check("LocBox", QStringLiteral("Location bar"));
    DirBox = check("DirBox", QStringLiteral("Directories"));
    StatBox = check("StatBox", QStringLiteral("Status bar"));
    MenuBox = check("MenuBox", QStringLiteral("Menu bar"));
    ScrollBox = check("ScrollBox", QStringLiteral("Scroll bars"));
    CopyBox = check("CopyBox", QStringLiteral("Copy History"));
    ResizeBox = check("ResizeBox", QStringLiteral("Resizable"));
    int row = 0;
    // Row counts from 0 to 7, so row / 2 and row % 2 set the boxes two to a row on grid rows 0 to
    // 3.
    for (QCheckBox* c : {TbBox, LocBox, DirBox, StatBox, MenuBox, ScrollBox, CopyBox, ResizeBox}) {
        both->addWidget(c, row / 2, row % 2);
        ++row;
    }
    auto* sizes = new QGridLayout;
    // Columns 1 and 3 hold the edits, so they take the spare width and the labels keep theirs.
    sizes->setColumnStretch(1, 1);
    sizes->setColumnStretch(3, 1);
    EditWW = edit("EditWW");
    EditWH = edit("EditWH");
    EditX = edit("EditX");
    EditY = edit("EditY");
    // Adds one grid row: a label and its edit on the left, another pair on the right, with each
    // label the buddy of its edit.
    auto sizeRow = [](QGridLayout* grid, int r, const QString& left, QLineEdit* a, const QString& right,
                      QLineEdit* b) {
        auto* l = textLabel(left);
        l->setWordWrap(false);
        l->setBuddy(a);
        auto* r2 = textLabel(right);
        r2->setWordWrap(false);
        r2->setBuddy(b);
        grid->addWidget(l, r, 0);
        grid->addWidget(a, r, 1);
        grid->addWidget(r2, r, 2);
        grid->addWidget(b, r, 3);
    };
    sizeRow(sizes, 0, QStringLiteral("Width:"), EditWW, QStringLiteral("Height:"), EditWH);
    sizeRow(sizes, 1, QStringLiteral("Screen X:"), EditX, QStringLiteral("Screen Y:"), EditY);
    // Grid row 4, below the four rows of check boxes, spanning both columns.
    both->addLayout(sizes, 4, 0, 1, 2);
    GroupBox5 = named(new QGroupBox(QStringLiteral("Netscape only")), "GroupBox5");
    auto* netscape = new QGridLayout(GroupBox5);
    netscape->setColumnStretch(1, 1);
    netscape->setColumnStretch(3, 1);
    EditIH = edit("EditIH");
    EditIW = edit("EditIW");
    EditOH = edit("EditOH");
    EditOW = edit("EditOW");
    sizeRow(netscape, 0, QStringLiteral("Inner Height:"), EditIH, QStringLiteral("Inner Width:"), EditIW);
    sizeRow(netscape, 1, QStringLiteral("Outer Height:"), EditOH, QStringLiteral("Outer Width:"), EditOW);
    addWide(tab3, {GroupBox4, GroupBox5});
    endPage(tab3, QStringLiteral("Click Next to continue"));

    QGridLayout* tab4 = addPage(QStringLiteral("Type in a variable to hold the window object, a URL to load in the "
                                               "window when it is created and a function name. You can also name the "
                                               "window (optional) and select whether to embed the function in the "
                                               "document or put it in a JavaScript file."));
    ComboURL = editableCombo("ComboURL");
    ButBrowse = browseButton("ButBrowse", ComboURL);
    addRow(tab4, QStringLiteral("URL:"), ComboURL, ButBrowse);
    EditWinName = edit("EditWinName");
    addRow(tab4, QStringLiteral("Window Name:"), EditWinName);
    EditVar = edit("EditVar");
    addRow(tab4, QStringLiteral("Variable Name:"), EditVar);
    EditFunction = edit("EditFunction");
    addRow(tab4, QStringLiteral("Function Name:"), EditFunction);
    addLibraryChoice(tab4);
    endPage(tab4, QStringLiteral("Click Finish when done."));

    for (QRadioButton* r : {RadioLoad, RadioLink, RadioImage, RadioButton})
        drives(r);
}

// Each showing starts over with onLoad and an embedded function, with no image path, and reloads
// the URL list before the controls are set.
void TFormWinWiz::FormShow() {
    RadioLoad->setChecked(true);
    imagePath_.clear();
    RadioEmbed->setChecked(true);
    GetUrls(ComboURL);
    SetControls();
}

void TFormWinWiz::SetControls() {
    // The radios are exclusive, so at most one group is enabled, and none when the window opens
    // with the page.
    const bool load = RadioLoad->isChecked();
    enableTriggerGroups(!load && RadioLink->isChecked(), !load && RadioImage->isChecked(),
                        !load && RadioButton->isChecked());
}

WindowAnswers TFormWinWiz::answers() const {
    WindowAnswers a;
    a.start = RadioLoad->isChecked() ? WindowAnswers::Start::OnLoad : WindowAnswers::Start::Trigger;
    // Falls back to TextLink when neither Image nor Button is checked, including the onLoad case,
    // where the trigger is not used.
    a.trigger = RadioImage->isChecked()    ? jswiz::Trigger::ImageLink
                : RadioButton->isChecked() ? jswiz::Trigger::Button
                                           : jswiz::Trigger::TextLink;
    // In Bar order, so ResizeBox comes before CopyBox here even though the page shows Copy History
    // first.
    const std::array<const QCheckBox*, WindowAnswers::BarCount> bars = {TbBox,   LocBox,    DirBox,    StatBox,
                                                                         MenuBox, ScrollBox, ResizeBox, CopyBox};
    for (size_t i = 0; i < bars.size(); ++i)
        a.bars[i] = bars[i]->isChecked();
    // In Size order: inner and outer width come before height, the reverse of the page's layout.
    const std::array<const QLineEdit*, WindowAnswers::SizeCount> sizes = {EditWW, EditWH, EditX,  EditY,
                                                                           EditIW, EditIH, EditOW, EditOH};
    for (size_t i = 0; i < sizes.size(); ++i)
        a.sizes[i] = sizes[i]->text();
    a.url = ComboURL->currentText();
    a.windowName = EditWinName->text();
    a.variable = EditVar->text();
    a.function = EditFunction->text();
    a.fields = triggerFields();
    return a;
}

void TFormWinWiz::FinishBClick() {
    const WindowAnswers a = answers();
    // The URL is handed to the editor before the name check, so it is recorded even when Finish is
    // refused.
    editor().AddUrl(a.url);
    // Without a function name the wizard shows the message and stays open.
    if (const QString missing = jswiz::missingWindowName(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    // Only an image-link trigger asks hideAndCopyImage for its image; the script is handed over
    // only when that call returns true.
    if (hideAndCopyImage(a.start == WindowAnswers::Start::Trigger && a.trigger == jswiz::Trigger::ImageLink))
        handOver(jswiz::buildWindowScript(a));
}
