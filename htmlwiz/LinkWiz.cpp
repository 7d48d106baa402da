/*
 * Runs the Hyperlink Wizard over four pages: appearance, name and text, link kind, then anchor,
 * URL and frame. FormShow resets every control and calls GetUrls on the URL box, and SetControls
 * enables only the boxes the chosen kind uses. On Finish, answers() reads every control and
 * missingLinkText stops the wizard when the link text is empty. Otherwise buildLink makes an A tag
 * or a one-button FORM, which the wizard inserts before closing.
 */
#include "htmlwiz/LinkWiz.h"

#include "platform/Named.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace htmlwiz {

using LinkKind = LinkAnswers::Kind;

// Empty when text is given; otherwise the message speaks of link text or of the button face,
// according to Appearance.
QString missingLinkText(const LinkAnswers& a) {
    if (!a.text.isEmpty())
        return QString();
    return a.appearance == LinkAnswers::Appearance::Text
               ? QStringLiteral("You for got to supply text for the link!")
               : QStringLiteral("You forgot to supply text for the buttons face");
}

QString buildLink(const LinkAnswers& a) {
    // One double quote, used to close each attribute value.
    const QString q = QStringLiteral("\"");
    QString link;
    // Text link example: kind AnchorInFrame, url "p.html", anchor "top", frame "main" and text
    // "Go" give <A href="p.html#top" target="main">Go</A>; kind Anchor gives href="#top" alone.
    if (a.appearance == LinkAnswers::Appearance::Text) {
        link = QStringLiteral("<A href=\"");
        switch (a.kind) {
        case LinkKind::Anchor: link += QLatin1Char('#') + a.anchor + q; break;
        case LinkKind::AnchorInPage: link += a.url + QLatin1Char('#') + a.anchor + q; break;
        case LinkKind::AnchorInFrame:
            link += a.url + QLatin1Char('#') + a.anchor + q + QStringLiteral(" target=\"") + a.frame + q;
            break;
        case LinkKind::Page: link += a.url + q; break;
        case LinkKind::PageInFrame: link += a.url + QStringLiteral("\" target=\"") + a.frame + q; break;
        }
        // name is written only when typed, after href and target.
        if (!a.name.isEmpty())
            link += QStringLiteral(" name=\"") + a.name + q;
        return link + QLatin1Char('>') + a.text + QStringLiteral("</A>");
    }
    // A button link is a small form whose button sets location.href in its onClick; the frame
    // kinds set it on parent.<frame> instead of on the window itself.
    link = QStringLiteral("<FORM>\n    <INPUT type=\"button\" onClick=\"");
    switch (a.kind) {
    case LinkKind::Anchor: link += QStringLiteral("location.href='#") + a.anchor; break;
    case LinkKind::AnchorInPage: link += QStringLiteral("location.href='") + a.url + QLatin1Char('#') + a.anchor; break;
    case LinkKind::AnchorInFrame:
        link += QStringLiteral("parent.") + a.frame + QStringLiteral(".location.href='") + a.url
                + QLatin1Char('#') + a.anchor;
        break;
    case LinkKind::Page: link += QStringLiteral("location.href='") + a.url; break;
    case LinkKind::PageInFrame:
        link += QStringLiteral("parent.") + a.frame + QStringLiteral(".location.href='") + a.url;
        break;
    }
    // Closes the single-quoted URL and the onClick value together.
    link += QStringLiteral("'\"");
    if (!a.name.isEmpty())
        link += QStringLiteral(" name=\"") + a.name + q;
    if (!a.width.isEmpty())
        link += QStringLiteral(" width=\"") + a.width + q;
    // Example: PageInFrame with frame "main", url "p.html", text "Go" and no name or width gives
    // <FORM>, then on its own line, indented four spaces, <INPUT type="button"
    // onClick="parent.main.location.href='p.html'" value="Go">, then </FORM> and a line end;
    // unlike the text link, the button form ends with one.
    return link + QStringLiteral(" value=\"") + a.text + QStringLiteral("\">\n</FORM>\n");
}

} // namespace htmlwiz

namespace {

QRadioButton* radio(const char* name, const char* text) {
    return named(new QRadioButton(QLatin1String(text)), name);
}

} // namespace

TFormLinkWiz::TFormLinkWiz(EditorServices& editor, QWidget* parent)
    : WizardFrame(editor, {"FormLinkWiz", "Hyperlink Wizard", "IDH_linkwiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a hyperlink. Select the "
                                               "appearance of the link you would like to insert into the "
                                               "document."),
                                "Label1");
    RadioText = radio("RadioText", "Text Link (Links when user clicks on text)");
    RadioButton = radio("RadioButton", "Button Link (Links when user clicks button)");
    tab1->addWidget(radioGroup("GroupBox1", QStringLiteral("Hyperlink Appearance"), {RadioText, RadioButton}),
                    tab1->rowCount(), 0, 1, -1);
    endPage(tab1, QStringLiteral("Click Next to continue."), "Label7");

    QGridLayout* tab2 = addPage(QStringLiteral("Type in name for the link. Then type in the text you want "
                                               "to appear for the link or on the face of the button. If the "
                                               "link is a button, you can type in a width for the button in "
                                               "pixels."),
                                "Label2");
    EditName = named(new QLineEdit, "EditName");
    EditText = named(new QLineEdit, "EditText");
    EditWidth = named(new QLineEdit, "EditWidth");
    addRow(tab2, QStringLiteral("Name (optional):"), EditName);
    addRow(tab2, QStringLiteral("Link Text:"), EditText);
    addRow(tab2, QStringLiteral("Button Width:"), EditWidth);
    endPage(tab2, QStringLiteral("Click Next to continue."), "Label10");

    QGridLayout* tab3 = addPage(QStringLiteral("Select the type of link you would like to create."), "Label3");
    RadioAnchor = radio("RadioAnchor", "Link to an Anchor in the same page");
    RadioAnchor2 = radio("RadioAnchor2", "Link to an Anchor in another page");
    RadioAnchor3 = radio("RadioAnchor3", "Link to an Anchor in another page in another frame");
    RadioPage = radio("RadioPage", "Link to another page");
    RadioPage2 = radio("RadioPage2", "Link to a page in another frame");
    tab3->addWidget(radioGroup("GroupBox2", QStringLiteral("Hyperlink Type"),
                               {RadioAnchor, RadioAnchor2, RadioAnchor3, RadioPage, RadioPage2}),
                    tab3->rowCount(), 0, 1, -1);
    endPage(tab3, QStringLiteral("Click Next to continue."), "Label11");

    QGridLayout* tab4 = addPage(QStringLiteral("Depending on which type of link you want to create, type in "
                                               "the anchor name, the URL and the frame name as applicable."),
                                "Label4");
    EditAnchor = named(new QLineEdit, "EditAnchor");
    ComboURL = editableCombo("ComboURL");
    ButBrowse = browseButton("ButBrowse", ComboURL);
    EditFrame = named(new QLineEdit, "EditFrame");
    addRow(tab4, QStringLiteral("Anchor Name:"), EditAnchor);
    addRow(tab4, QStringLiteral("Link URL:"), ComboURL, ButBrowse);
    addRow(tab4, QStringLiteral("Frame Name:"), EditFrame);
    endPage(tab4, QStringLiteral("Click Finish to insert the link in the document.."), "Label12");
}

void TFormLinkWiz::FormShow() {
    GetUrls(ComboURL);
    // Text appearance and a same-page anchor are the defaults on each show.
    RadioText->setChecked(true);
    RadioAnchor->setChecked(true);
    for (QLineEdit* box : {EditName, EditText, EditWidth, EditAnchor, EditFrame})
        box->clear();
    // Only the edit text is cleared; the list items stay.
    ComboURL->setEditText(QString());
    // Applied after the reset so the enabled boxes match the default choices.
    SetControls();
}

void TFormLinkWiz::SetControls() {
    // Each box is enabled for exactly the kinds whose output in buildLink uses it: width only for
    // a button, the anchor for the three anchor kinds, the URL and browse button for every kind
    // but the same-page anchor, and the frame name for the two frame kinds.
    setEntryEnabled(EditWidth, RadioButton->isChecked());
    const bool anchor = RadioAnchor->isChecked() || RadioAnchor2->isChecked() || RadioAnchor3->isChecked();
    const bool url = !RadioAnchor->isChecked();
    const bool frame = RadioAnchor3->isChecked() || RadioPage2->isChecked();
    setEntryEnabled(EditAnchor, anchor);
    ComboURL->setEnabled(url);
    ButBrowse->setEnabled(url);
    setEntryEnabled(EditFrame, frame);
}

htmlwiz::LinkAnswers TFormLinkWiz::answers() const {
    using htmlwiz::LinkAnswers;
    LinkAnswers a;
    a.appearance = RadioText->isChecked() ? LinkAnswers::Appearance::Text : LinkAnswers::Appearance::Button;
    // Checked in the order of the page; PageInFrame when none of the first four is checked.
    a.kind = RadioAnchor->isChecked()    ? LinkAnswers::Kind::Anchor
             : RadioAnchor2->isChecked() ? LinkAnswers::Kind::AnchorInPage
             : RadioAnchor3->isChecked() ? LinkAnswers::Kind::AnchorInFrame
             : RadioPage->isChecked()    ? LinkAnswers::Kind::Page
                                         : LinkAnswers::Kind::PageInFrame;
    a.name = EditName->text();
    a.text = EditText->text();
    a.width = EditWidth->text();
    a.anchor = EditAnchor->text();
    // Read even when disabled; buildLink ignores it for a same-page anchor, though FinishBClick
    // still records it.
    a.url = ComboURL->currentText();
    a.frame = EditFrame->text();
    return a;
}

// The URL reaches the history whatever kind of link was made.
void TFormLinkWiz::FinishBClick() {
    const htmlwiz::LinkAnswers a = answers();
    // Without link text nothing is inserted, and the wizard stays open after the message.
    if (const QString missing = htmlwiz::missingLinkText(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    const QString link = htmlwiz::buildLink(a);
    editor().AddUrl(a.url);
    editor().InsertText(link);
    closeWizard();
}
