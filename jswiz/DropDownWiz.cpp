/*
 * Builds a drop-down navigator: an HTML form with a selection list whose options carry URLs, plus
 * a function that runs on each change and loads the chosen URL in the window or a named frame. On
 * the second page, ButAddClick adds options one at a time to a two-column grid. answers() gathers
 * the names and every grid row into a NavigatorAnswers. FinishBClick checks the three names with
 * missingNavigatorName, then records the URL box and hands over what buildNavigatorScript makes.
 */
#include "jswiz/DropDownWiz.h"

#include "platform/Named.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace jswiz {

// One message covers all three names, since each is needed to tie the form, the list and the
// function together.
QString missingNavigatorName(const NavigatorAnswers& a) {
    if (a.function.isEmpty() || a.form.isEmpty() || a.select.isEmpty())
        return QStringLiteral("You must type in a name for the select object, function and the form!");
    return QString();
}

ScriptOutput buildNavigatorScript(const NavigatorAnswers& a) {
    ScriptOutput o;
    o.eventKind = kOther;
    o.callLine = a.function + QStringLiteral("();\r\n");
    const QString list = a.form + QLatin1Char('.') + a.select;
    // The function's parameter is named after the form and receives this.form from onChange, so
    // form.select inside it reaches the list. Example: function "Go", form "nav" and select "menu"
    // give function Go(nav){ var list = nav.menu.selectedIndex; ... With a frame name the URL
    // loads in parent.<frame>, otherwise in the current window.
    o.scriptCode = QStringLiteral("function ") + a.function + QLatin1Char('(') + a.form + QStringLiteral("){\r\nvar list = ")
                   + list + QStringLiteral(".selectedIndex;\r\nvar stay = \"stay\";\r\n    if(") + list
                   + QStringLiteral(".options[list].value== stay){\r\n    }else{\r\n")
                   + (a.frame.isEmpty() ? QStringLiteral("    location.href = ")
                                        : QStringLiteral("    parent.") + a.frame + QStringLiteral(".location.href = "))
                   + list + QStringLiteral(".options[list].value;\r\n    }\r\n}\r\n\r\n");
    // The first option carries the value "stay" and shows the description. Choosing it runs the
    // function, but the "stay" test leaves the page as it is.
    o.bodyHtml = QStringLiteral("<FORM name=\"") + a.form + QStringLiteral("\">\r\n<SELECT name=\"") + a.select
                 + QStringLiteral("\" size=1 onChange=\"") + a.function + QStringLiteral("(this.form)\">\r\n")
                 + QStringLiteral("    <OPTION selected value=\"stay\">") + a.description + QStringLiteral("\r\n");
    // Rows empty in both columns are skipped, so blank grid rows add no options; a row with only
    // text or only a URL is kept.
    for (const NavigatorAnswers::Option& option : a.options)
        if (!option.text.isEmpty() || !option.url.isEmpty())
            o.bodyHtml += QStringLiteral("    <OPTION value=\"") + option.url + QStringLiteral("\">") + option.text
                          + QStringLiteral("\r\n");
    o.bodyHtml += QStringLiteral("</SELECT></FORM>\r\n");
    return o;
}

} // namespace jswiz

using jswiz::NavigatorAnswers;

TFormNavWiz::TFormNavWiz(EditorServices& editor, QWidget* parent)
    : ScriptWizard(editor, {"FormNavWiz", "Navigator Wizard", "IDH_dropdownwiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a drop down menu Navigator. Type in a name "
                                               "for the select object, a frame name (optional) and a description (the item "
                                               "showing when the page is loaded)."));
    EditSelect = edit("EditSelect");
    EditFrame = edit("EditFrame");
    EditDesc = edit("EditDesc");
    addRow(tab1, QStringLiteral("Select object Name:"), EditSelect);
    addRow(tab1, QStringLiteral("Frame name (optional):"), EditFrame);
    addRow(tab1, QStringLiteral("Description:"), EditDesc);
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Type in the text that will show in the menu and the URL for the link. Use "
                                               "the \"Add Option\" button to add the options to the list."));
    Grid1 = grid("Grid1", 2, 147, 17, true);
    Grid1->setFocusPolicy(Qt::ClickFocus); // no tab stop
    addWide(tab2, {Grid1});
    EditOption = edit("EditOption");
    ComboURL = editableCombo("ComboURL");
    Button1 = browseButton("Button1", ComboURL);
    ButAdd = named(new QPushButton(QStringLiteral("Add Option")), "ButAdd");
    // Not auto-default, so it does not become the dialog's default button when it has focus.
    ButAdd->setAutoDefault(false);
    addRow(tab2, QStringLiteral("Option Text:"), EditOption);
    addRow(tab2, QStringLiteral("URL:"), ComboURL, Button1);
    tab2->addWidget(ButAdd, tab2->rowCount(), 1, 1, 2, Qt::AlignRight);
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("Type in a name for the function and a name for the FORM object. Select "
                                               "where to put the script."));
    EditFunction = edit("EditFunction");
    EditForm = edit("EditForm");
    addRow(tab3, QStringLiteral("Function Name:"), EditFunction);
    addRow(tab3, QStringLiteral("Form Name:"), EditForm);
    addLibraryChoice(tab3);
    endPage(tab3, QStringLiteral("Click Finish to build the script."));

    connect(ButAdd, &QPushButton::clicked, this, &TFormNavWiz::ButAddClick);
    // The URL list is filled only once, when the wizard is built.
    GetUrls(ComboURL);
}

void TFormNavWiz::ButAddClick() {
    // Both the text and the URL are required before a row is written.
    if (EditOption->text().isEmpty() || ComboURL->currentText().isEmpty()) {
        platform::Ui::instance().showMessage(QStringLiteral("You didn't fill in both fields"));
        return;
    }
    // Text goes in column 0 and the URL in column 1 of the row rowToFill returns, the order
    // answers() reads them back in.
    const int row = rowToFill(Grid1);
    setCell(Grid1, row, 0, EditOption->text());
    setCell(Grid1, row, 1, ComboURL->currentText());
    // Clearing both entries and returning focus to the text entry readies the next option.
    EditOption->clear();
    ComboURL->setEditText(QString());
    EditOption->setFocus();
}

NavigatorAnswers TFormNavWiz::answers() const {
    NavigatorAnswers a;
    a.select = EditSelect->text();
    a.frame = EditFrame->text();
    a.description = EditDesc->text();
    a.function = EditFunction->text();
    a.form = EditForm->text();
    // Every grid row is read, blank ones included; buildNavigatorScript drops those.
    for (int row = 0; row < Grid1->rowCount(); ++row)
        a.options << NavigatorAnswers::Option{cell(Grid1, row, 0), cell(Grid1, row, 1)};
    return a;
}

void TFormNavWiz::FinishBClick() {
    const NavigatorAnswers a = answers();
    if (const QString missing = jswiz::missingNavigatorName(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    // Reached only after the names pass. It records whatever is left in the URL box, which
    // ButAddClick empties after each added option.
    editor().AddUrl(ComboURL->currentText());
    handOver(jswiz::buildNavigatorScript(a));
}
