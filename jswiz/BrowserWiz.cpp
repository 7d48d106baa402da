/*
 * Builds a script that reads the visitor's browser: it either stores chosen navigator properties
 * in page variables or redirects by browser name or by major version. The radio buttons set the
 * mode, and SetControls opens only the boxes that mode reads. answers() copies every box into a
 * BrowserAnswers, missingBrowserEntry checks the entries the mode needs, and buildBrowserScript
 * writes a function with the typed name, tied through startWithPage to the load event. The
 * property check boxes, the variable boxes, kProperties and the Property enum share one order, so
 * index i means the same property in each.
 */
#include "jswiz/BrowserWiz.h"

#include "platform/Named.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>

namespace jswiz {

namespace {

using Mode = BrowserAnswers::Mode;

// The list is indexed by BrowserAnswers::Property, so kProperties[Version] is
// navigator.appVersion.
const std::array<const char*, BrowserAnswers::PropertyCount> kProperties = {
    "navigator.appName", "navigator.appCodeName", "navigator.appVersion",
    "navigator.language", "navigator.userAgent", "navigator.platform"};

// Writes one switch case body: load the address, then break so that the next case's redirect is
// never reached.
QString redirect(const QString& url) {
    return QStringLiteral("        document.location.href = \"") + url + QStringLiteral("\";\r\n        break;\r\n");
}

} // namespace

QString missingBrowserEntry(const BrowserAnswers& a) {
    if (a.function.isEmpty())
        return QStringLiteral("You must type in a name for the function!");
    const auto& v = a.variables;
    // Store mode asks for names only for checked properties, so blank unchecked boxes pass, and so
    // does a store with nothing checked.
    switch (a.mode) {
    case Mode::Store:
        for (size_t i = 0; i < v.size(); ++i)
            if (a.stored[i] && v[i].isEmpty())
                return QStringLiteral("You must type in a name for each variable!");
        break;
    // Redirecting by browser reads only the Name variable and needs all three addresses.
    case Mode::ByBrowser:
        if (v[BrowserAnswers::Name].isEmpty())
            return QStringLiteral("You must type in a name for each variable!");
        // An empty address would load the page itself, again and again.
        for (const QString& url : a.urls)
            if (url.isEmpty())
                return QStringLiteral("You must enter a URL for each redirect!");
        break;
    // Redirecting by version reads the Version variable. The second address, for Internet
    // Explorer, is never written in this mode, so only the first and third are required.
    case Mode::ByVersion:
        if (v[BrowserAnswers::Version].isEmpty())
            return QStringLiteral("You must type in a name for each variable!");
        if (a.minimum.isEmpty())
            return QStringLiteral("You must type in a minimum version number!");
        if (a.urls[0].isEmpty() || a.urls[2].isEmpty())
            return QStringLiteral("You must enter a URL for each redirect!");
        break;
    }
    return QString();
}

ScriptOutput buildBrowserScript(const BrowserAnswers& a) {
    ScriptOutput o;
    startWithPage(o, kOnLoad, a.function);
    QString s;
    // Stored properties are for the page's other scripts: the variables are
    // the page's, declared outside the function that fills them.
    if (a.mode == Mode::Store)
        for (size_t i = 0; i < kProperties.size(); ++i)
            if (a.stored[i])
                s += QStringLiteral("var ") + a.variables[i] + QStringLiteral(";\r\n");
    s += QStringLiteral("function ") + a.function + QStringLiteral("(){\r\n");
    switch (a.mode) {
    case Mode::Store:
        for (size_t i = 0; i < kProperties.size(); ++i)
            if (a.stored[i])
                s += a.variables[i] + QStringLiteral(" = ") + QLatin1String(kProperties[i]) + QStringLiteral(";\r\n");
        break;
    case Mode::ByBrowser: {
        const QString& b = a.variables[BrowserAnswers::Name];
        // b_Name starts as "default" and each match overwrites it, so a name that holds both
        // strings ends as Internet Explorer. The switch then sends Netscape to the first address,
        // Internet Explorer to the second and anything else to the third.
        s += QStringLiteral("var ") + b + QStringLiteral(" = navigator.appName;\r\nvar b_Name = \"default\";\r\n    if(") + b
             + QStringLiteral(".indexOf(\"Netscape\",0)!=-1){\r\n    b_Name = \"Netscape\";\r\n    }\r\n    if(") + b
             + QStringLiteral(".indexOf(\"Internet Explorer\",0)!=-1){\r\n    b_Name = \"Internet Explorer\";\r\n    }\r\n"
                              "switch(b_Name){\r\n    case \"Netscape\" :\r\n")
             + redirect(a.urls[0]) + QStringLiteral("    case \"Internet Explorer\" :\r\n") + redirect(a.urls[1])
             + QStringLiteral("    default :\r\n") + redirect(a.urls[2]) + QStringLiteral("}\r\n");
        break;
    }
    case Mode::ByVersion: {
        const QString& v = a.variables[BrowserAnswers::Version];
        // Only the first character of appVersion is parsed, so versions compare by their first
        // digit. With minimum 4, "5.0 (Windows)" gives 5 >= 4, b_Version becomes 4, case 4 matches
        // and the first address loads. "3.0" leaves 0 and falls to the default, the third address.
        s += QStringLiteral("var ") + v + QStringLiteral(" = navigator.appVersion;\r\nvar b_Version = 0;\r\n    if(parseInt(")
             + v + QStringLiteral(".charAt(0))>=") + a.minimum + QStringLiteral("){\r\n    b_Version = ") + a.minimum
             + QStringLiteral(";\r\n    }\r\nswitch(b_Version){\r\n    case ") + a.minimum + QStringLiteral(" :\r\n")
             + redirect(a.urls[0]) + QStringLiteral("    default :\r\n") + redirect(a.urls[2]) + QStringLiteral("}\r\n");
        break;
    }
    }
    // Closes the function opened above, whichever mode filled it.
    o.scriptCode = s + QStringLiteral("}\r\n\r\n");
    return o;
}

} // namespace jswiz

using jswiz::BrowserAnswers;

TFormBrowserWiz::TFormBrowserWiz(EditorServices& editor, QWidget* parent)
    : ScriptWizard(editor, {"FormBrowserWiz", "Browser Checking Wizard", "IDH_browsewiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you obtain information about the users browser and "
                                               "redirect to a browser specific page if you want."));
    RadioStore = radio("RadioStore", QStringLiteral("Store information in a variable."));
    RadioDirect = radio("RadioDirect", QStringLiteral("Redirect according to browser."));
    RadioVersion = radio("RadioVersion", QStringLiteral("Redirect according to minimum version number."));
    exclusive({RadioStore, RadioDirect, RadioVersion});
    addWide(tab1, {RadioStore, RadioDirect, RadioVersion});
    EditNumber = edit("EditNumber", QStringLiteral("4"));
    addRow(tab1, QStringLiteral("Minimum Version Number:"), EditNumber, textLabel(QStringLiteral("One Digit only")));
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Type in Variable names to store the retrieved information."));
    // pairs and names run in the Property order, so row i of this page is property i.
    const std::pair<QCheckBox**, QLineEdit**> pairs[] = {{&CheckName, &EditName},       {&CheckCode, &EditCode},
                                                         {&CheckVersion, &EditVersion}, {&CheckLang, &EditLang},
                                                         {&CheckAgent, &EditAgent},     {&CheckPlat, &EditPlat}};
    const char* const names[][3] = {{"CheckName", "Name", "EditName"},          {"CheckCode", "Code Name", "EditCode"},
                                    {"CheckVersion", "Version", "EditVersion"}, {"CheckLang", "Language", "EditLang"},
                                    {"CheckAgent", "User Agent", "EditAgent"},  {"CheckPlat", "Platform", "EditPlat"}};
    for (size_t i = 0; i < std::size(pairs); ++i) {
        *pairs[i].first = check(names[i][0], QLatin1String(names[i][1]));
        *pairs[i].second = edit(names[i][2]);
        // Each row holds the check box, a "Variable:" label tied to its box, and the box itself.
        // The stretch settings below give column 2 the extra width.
        const int row = tab2->rowCount();
        tab2->addWidget(*pairs[i].first, row, 0);
        auto* label = textLabel(QStringLiteral("Variable:"));
        label->setWordWrap(false);
        label->setBuddy(*pairs[i].second);
        tab2->addWidget(label, row, 1);
        tab2->addWidget(*pairs[i].second, row, 2);
        pair(*pairs[i].first, *pairs[i].second);
    }
    tab2->setColumnStretch(1, 0);
    tab2->setColumnStretch(2, 1);
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("Enter a URL for the redirect.(If applicable)"));
    ComboURL = editableCombo("ComboURL");
    ButBrowse = browseButton("ButBrowse", ComboURL);
    ComboURL2 = editableCombo("ComboURL2");
    ButBrowse2 = browseButton("ButBrowse2", ComboURL2);
    ComboURL3 = editableCombo("ComboURL3");
    ButBrowse3 = browseButton("ButBrowse3", ComboURL3);
    // The boxes follow the order of urls in BrowserAnswers: Netscape or new enough first, Internet
    // Explorer second, the default third.
    const std::tuple<const char*, QComboBox*, QPushButton*> boxes[] = {
        {"This URL is for either Nestcape or meets minimum requirement", ComboURL, ButBrowse},
        {"This URL is for Microsoft Internet Explorer", ComboURL2, ButBrowse2},
        {"Default URL or does not meet requirement.", ComboURL3, ButBrowse3}};
    for (const auto& [text, box, browse] : boxes) {
        addWide(tab3, {textLabel(QLatin1String(text))});
        const int row = tab3->rowCount();
        tab3->addWidget(box, row, 0, 1, 2);
        tab3->addWidget(browse, row, 2);
    }
    endPage(tab3, QStringLiteral("Click Next to continue"));

    QGridLayout* tab4 = addPage(QStringLiteral("Enter a unique name for the function. Select whether to embed the script "
                                               "into the document or add it to a JavaScript file."));
    EditFunction = edit("EditFunction");
    addRow(tab4, QStringLiteral("Function Name:"), EditFunction);
    addLibraryChoice(tab4);
    endPage(tab4, QStringLiteral("Click Finish when done."));

    drives(RadioStore);
    drives(RadioDirect);
    // The version radio has its own handler so that choosing it also puts the cursor in the
    // version box when that box is open.
    connect(RadioVersion, &QRadioButton::clicked, this, [this] {
        SetControls();
        if (EditNumber->isEnabled())
            EditNumber->setFocus(Qt::OtherFocusReason);
    });
    RadioStore->setChecked(true);
    // The address lists are filled once, when the wizard is built, and not on each showing.
    for (QComboBox* box : {ComboURL, ComboURL2, ComboURL3})
        GetUrls(box);
    SetControls();
}

// Both lists follow the Property order; SetControls and answers pair them by index.
std::array<QCheckBox*, BrowserAnswers::PropertyCount> TFormBrowserWiz::checks() const {
    return {CheckName, CheckCode, CheckVersion, CheckLang, CheckAgent, CheckPlat};
}

std::array<QLineEdit*, BrowserAnswers::PropertyCount> TFormBrowserWiz::variableBoxes() const {
    return {EditName, EditCode, EditVersion, EditLang, EditAgent, EditPlat};
}

// In the redirect modes the one box left open names the variable the
// redirect reads; the boxes follow their check box's state, not its mark.
void TFormBrowserWiz::SetControls() {
    const bool store = RadioStore->isChecked();
    const bool direct = RadioDirect->isChecked();
    const bool version = RadioVersion->isChecked();
    // The first and third addresses serve both redirect modes; the second is only for the
    // by-browser redirect.
    for (QWidget* w : std::initializer_list<QWidget*>{ComboURL, ButBrowse, ComboURL3, ButBrowse3})
        w->setEnabled(!store);
    ComboURL2->setEnabled(direct);
    ButBrowse2->setEnabled(direct);
    setEntryEnabled(EditNumber, version);
    const auto boxes = checks();
    const auto variables = variableBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        // In the by-version mode only row 2, Version, stays open; in the by-browser mode only row
        // 0, Name.
        const bool open = store || (direct && i == BrowserAnswers::Name) || (version && i == BrowserAnswers::Version);
        boxes[i]->setEnabled(open);
        setEntryEnabled(variables[i], open);
    }
}

BrowserAnswers TFormBrowserWiz::answers() const {
    BrowserAnswers a;
    // Store is the fallback when neither redirect radio is checked.
    a.mode = RadioDirect->isChecked()    ? BrowserAnswers::Mode::ByBrowser
             : RadioVersion->isChecked() ? BrowserAnswers::Mode::ByVersion
                                         : BrowserAnswers::Mode::Store;
    const auto boxes = checks();
    const auto variables = variableBoxes();
    // Every row is read whatever the mode; the check and the builder use only the rows the mode
    // needs.
    for (size_t i = 0; i < boxes.size(); ++i) {
        a.stored[i] = boxes[i]->isChecked();
        a.variables[i] = variables[i]->text();
    }
    a.minimum = EditNumber->text();
    a.urls = {ComboURL->currentText(), ComboURL2->currentText(), ComboURL3->currentText()};
    a.function = EditFunction->text();
    return a;
}

void TFormBrowserWiz::FinishBClick() {
    const BrowserAnswers a = answers();
    // A gap stops Finish with its message, and nothing is handed over.
    if (const QString missing = jswiz::missingBrowserEntry(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    handOver(jswiz::buildBrowserScript(a));
}

// The first address goes to the history however the wizard closes.
void TFormBrowserWiz::FormClose() {
    editor().AddUrl(ComboURL->currentText());
}
