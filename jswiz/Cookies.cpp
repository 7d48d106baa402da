/*
 * Builds a JavaScript function that stores, reads or deletes one cookie named "value", using
 * answers from a three-page wizard. answers() reads the wizard's controls into a CookieAnswers.
 * FinishBClick checks them with missingCookieEntry and, only when nothing is missing, turns them
 * into a ScriptOutput with buildCookieScript and hands it over. SetControls enables the entries to
 * match the chosen action and check marks. The constructor calls it once, after checking Create,
 * so the first view already matches.
 */
#include "jswiz/Cookies.h"

#include "platform/Named.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace jswiz {

using Action = CookieAnswers::Action;

// Checks in a fixed order and reports only the first gap: the function name for every action, then
// the variable for Get, then the day count for Create with an expiry. Delete needs only the
// function name. A day count made of spaces counts as blank, but the names are tested untrimmed.
QString missingCookieEntry(const CookieAnswers& a) {
    if (a.function.isEmpty())
        return QStringLiteral("You must enter a unique name for the function!");
    if (a.action == Action::Get && a.variable.isEmpty())
        return QStringLiteral("You must enter a name for the variable!");
    // A blank day count would leave "( * 24 ...", which no browser runs.
    if (a.action == Action::Create && a.expires && a.days.trimmed().isEmpty())
        return QStringLiteral("You must type in the number of days until the cookie expires!");
    // An empty string means every required entry is present; FinishBClick tests for exactly that.
    return QString();
}

// The value alone is escaped: the expiry, path and domain stay attributes
// of the cookie. Reading finds the cookie "value" among the page's cookies.
ScriptOutput buildCookieScript(const CookieAnswers& a) {
    ScriptOutput o;
    o.eventKind = kOther;
    QString s;
    // The value read is for the page's other scripts: the variable is the
    // page's, declared outside the function that fills it.
    if (a.action == Action::Get)
        s = QStringLiteral("var ") + a.variable + QStringLiteral(";\r\n");
    s += QStringLiteral("function ") + a.function + QStringLiteral("(){\r\n");
    switch (a.action) {
    case Action::Create:
        // The expiry is now plus the day count in milliseconds. For days "7" the line adds (7 * 24
        // * 60 * 60 * 1000), which is 604800000 ms. The date is then formatted for the cookie's
        // expires attribute.
        if (a.expires)
            s += QStringLiteral("var expires = new Date();\r\nvar expires_d = expires.getTime() + (") + a.days
                 + QStringLiteral(" * 24 * 60 * 60 * 1000);\r\nexpires.setTime(expires_d);\r\n"
                                  "var expiration_date = expires.toGMTString();\r\n");
        // Attributes follow in the fixed order expires, path, domain, each joined after "; ". The
        // statement ends only after the last one.
        s += QStringLiteral("document.cookie = \"value=\" + escape(\"") + a.value + QStringLiteral("\")");
        if (a.expires)
            s += QStringLiteral(" + \"; expires=\" + expiration_date");
        if (a.path)
            s += QStringLiteral(" + \"; path=") + a.pathText + QLatin1Char('"');
        if (a.domain)
            s += QStringLiteral(" + \"; domain=") + a.domainText + QLatin1Char('"');
        s += QStringLiteral(";\r\n");
        break;
    case Action::Get:
        // Prefixing "; " lets a cookie at the very start of document.cookie match "; value=" too,
        // and keeps a cookie such as "myvalue" from matching. Example: "a=1; value=hi%20x" becomes
        // "; a=1; value=hi%20x", the splits give "hi%20x", and unescape yields "hi x". With no
        // such cookie the index is undefined, so || "" gives an empty string.
        s += a.variable + QStringLiteral("= unescape(((\"; \" + document.cookie).split(\"; value=\")[1] || \"\").split(\";\")[0]);\r\n");
        break;
    case Action::Delete:
        // Deleting rewrites the cookie with an empty value and an expiry already past, which makes
        // the browser drop it.
        s += QStringLiteral("document.cookie = \"value=; expires=Thu, 01-Jan-70 00:00:01 GMT\";\r\n");
        break;
    }
    // No branch closes the function; the closing brace and a blank line are added once here.
    o.scriptCode = s + QStringLiteral("}\r\n\r\n");
    return o;
}

} // namespace jswiz

using jswiz::CookieAnswers;

TFormCookieWiz::TFormCookieWiz(EditorServices& editor, QWidget* parent)
    : ScriptWizard(editor, {"FormCookieWiz", "Cookies Wizard", "IDH_cookiewiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a script for working with a cookie that you "
                                               "can store information in on the users system. Select the function you "
                                               "would like to create. All functions are non-visual and can be triggered by "
                                               "any event."));
    RadioCreate = radio("RadioCreate", QStringLiteral("Create a cookie and store a value in it."));
    RadioGet = radio("RadioGet", QStringLiteral("Retrieve the value of a cookie."));
    RadioDelete = radio("RadioDelete", QStringLiteral("Delete your cookie from the users system."));
    exclusive({RadioCreate, RadioGet, RadioDelete});
    addWide(tab1, {RadioCreate, RadioGet, RadioDelete});
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Here you provide the information to include in the value if you are going to "
                                               "create a cookie. Select the properties to include."));
    addWide(tab2, {textLabel(QStringLiteral("Note:")),
                   textLabel(QStringLiteral("Internet Explorer and other browsers only allow one cookie per domain. For "
                                            "this reason Quillomatic only supports the creation of one cookie at a time."))});
    EditValue = edit("EditValue");
    addRow(tab2, QStringLiteral("Value:"), EditValue);
    tab2->addWidget(textLabel(QStringLiteral("This is the string value that will be stored in the cookie.")),
                    tab2->rowCount(), 1, 1, -1);
    CheckExpires = check("CheckExpires", QStringLiteral("Include Expiration date"));
    EditDate = edit("EditDate");
    addWide(tab2, {CheckExpires, textLabel(QStringLiteral("Type in a number for days until expiration.(From time of "
                                                          "setting)"))});
    tab2->addWidget(EditDate, tab2->rowCount(), 1, 1, -1);
    CheckPath = check("CheckPath", QStringLiteral("Include Path"));
    EditPath = edit("EditPath");
    CheckDomain = check("CheckDomain", QStringLiteral("Include Domain"));
    EditDomain = edit("EditDomain");
    for (auto [box, entry] : {std::pair{CheckPath, EditPath}, std::pair{CheckDomain, EditDomain}}) {
        const int row = tab2->rowCount();
        tab2->addWidget(box, row, 0);
        tab2->addWidget(entry, row, 1, 1, -1);
    }
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("Type in a unique name for the function, a variable to store the retrieved "
                                               "data (if applicable) and select where to build the script."));
    EditVar = edit("EditVar");
    EditFunction = edit("EditFunction");
    addRow(tab3, QStringLiteral("Variable Name:"), EditVar);
    addRow(tab3, QStringLiteral("Function Name:"), EditFunction);
    addLibraryChoice(tab3);
    endPage(tab3, QStringLiteral("Click Finish when done."));

    for (QRadioButton* r : {RadioCreate, RadioGet, RadioDelete})
        drives(r);
    pair(CheckExpires, EditDate);
    pair(CheckPath, EditPath);
    pair(CheckDomain, EditDomain);
    // Create is checked before SetControls runs, so the first enabling pass sees Create and
    // disables the variable entry.
    RadioCreate->setChecked(true);
    SetControls();
}

// The value entry and the three check boxes are usable only for Create, and the variable entry
// only for Get.
void TFormCookieWiz::SetControls() {
    const bool create = RadioCreate->isChecked();
    setEntryEnabled(EditValue, create);
    for (QCheckBox* c : {CheckExpires, CheckPath, CheckDomain})
        c->setEnabled(create);
    // The entries follow their check mark, whether or not the box can be used.
    setEntryEnabled(EditDate, CheckExpires->isChecked());
    setEntryEnabled(EditPath, CheckPath->isChecked());
    setEntryEnabled(EditDomain, CheckDomain->isChecked());
    setEntryEnabled(EditVar, RadioGet->isChecked());
}

CookieAnswers TFormCookieWiz::answers() const {
    CookieAnswers a;
    // Get is tested first, then Delete. If neither is checked the answer falls back to Create, the
    // same choice the constructor checks.
    a.action = RadioGet->isChecked()      ? CookieAnswers::Action::Get
               : RadioDelete->isChecked() ? CookieAnswers::Action::Delete
                                          : CookieAnswers::Action::Create;
    a.value = EditValue->text();
    a.expires = CheckExpires->isChecked();
    a.path = CheckPath->isChecked();
    a.domain = CheckDomain->isChecked();
    a.days = EditDate->text();
    a.pathText = EditPath->text();
    a.domainText = EditDomain->text();
    a.variable = EditVar->text();
    a.function = EditFunction->text();
    return a;
}

// The wizard stays on view while its script goes in.
void TFormCookieWiz::FinishBClick() {
    const CookieAnswers a = answers();
    if (const QString missing = jswiz::missingCookieEntry(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    handOver(jswiz::buildCookieScript(a), true);
}
