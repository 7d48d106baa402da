/*
 * Builds the META tags a page wants and puts them into the document ahead of its TITLE. Each of
 * the five wizard pages has one check box and the entry it governs. SetControls enables each entry
 * only while its box is checked. answers reads just the checked tags into a MetaAnswers, and
 * FinishBClick turns that into text with buildMetaTags and hands it to the editor. FormShow
 * unchecks and clears everything, then brings the entries into line.
 */
#include "htmlwiz/MetaWiz.h"

#include "platform/Named.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace htmlwiz {

// Each wanted tag appends one line through the lambda, in a fixed order whatever order the pages
// were filled in. A refresh with delay "5" and URL "next.htm" gives <META http-equiv="Refresh"
// content="5,next.htm"> and CR LF. Content goes in as typed, so a box that is checked over an
// empty entry still yields a tag with content "".
QString buildMetaTags(const MetaAnswers& a) {
    QString tags;
    const auto tag = [&tags](const char* attribute, const QString& content) {
        tags += QStringLiteral("<META ") + QLatin1String(attribute) + QStringLiteral(" content=\"") + content
                + QStringLiteral("\">\r\n");
    };
    if (a.expires)
        tag(R"(http-equiv="Expires")", *a.expires);
    if (a.keywords)
        tag(R"(name="Keywords")", *a.keywords);
    if (a.refresh)
        tag(R"(http-equiv="Refresh")", a.refresh->delay + QLatin1Char(',') + a.refresh->url);
    if (a.description)
        tag(R"(name="Description")", *a.description);
    if (a.author)
        tag(R"(name="Author")", *a.author);
    return tags;
}

} // namespace htmlwiz

namespace {

// Makes a named check box that a mouse click can focus but Tab skips.
QCheckBox* check(const char* name, const char* text) {
    auto* box = named(new QCheckBox(QLatin1String(text)), name);
    box->setFocusPolicy(Qt::ClickFocus); // left out of the Tab order
    return box;
}

} // namespace

TFormMetaWiz::TFormMetaWiz(EditorServices& editor, QWidget* parent)
    : WizardFrame(editor, {"FormMetaWiz", "Meta Tag Wizard", "IDH_metawiz"}, parent) {
    // Every page but the last ends with this prompt.
    const QString next = QStringLiteral("Click Next to continue");
    QGridLayout* tab1 = addPage(QStringLiteral("Each page of this wizard will help you create a different type of "
                                               "Meta Tag. Use the checkbox to create a tag, and then fill in the "
                                               "properties for that tag."),
                                "Label5");
    // Each addWidget takes rowCount() as its row, so each control stacks below what the page
    // already holds; span -1 stretches it to the last column.
    tab1->addWidget(textLabel(QStringLiteral("Provides search engines with an expiration date for the document "
                                             "containing the tag."),
                              "Label7"),
                    tab1->rowCount(), 0, 1, -1);
    CheckExp = check("CheckExp", "Expiration Date");
    EditExp = named(new QLineEdit, "EditExp");
    EditExp->setToolTip(QStringLiteral("Date Format: Mon, 19 July 1999 12:00:00 GMT"));
    tab1->addWidget(CheckExp, tab1->rowCount(), 0, 1, -1);
    addRow(tab1, QStringLiteral("Date:"), EditExp);
    endPage(tab1, next);

    QGridLayout* tab2 = addPage(QStringLiteral("Keywords are the words that search engines will spider to qualify "
                                               "a document to be included in a search result."),
                                "Label1");
    CheckKey = check("CheckKey", "Include Keyword Meta Tag");
    EditKey = named(new QLineEdit, "EditKey");
    EditKey->setToolTip(QStringLiteral("Type in comma separated keywords."));
    tab2->addWidget(CheckKey, tab2->rowCount(), 0, 1, -1);
    tab2->addWidget(EditKey, tab2->rowCount(), 0, 1, -1);
    endPage(tab2, next);

    QGridLayout* tab3 = addPage(QStringLiteral("The refresh Meta Tag will automatically load the page listed in the "
                                               "URL property after the number of seconds in the delay property."),
                                "Label2");
    CheckDelay = check("CheckDelay", "Include the refresh Meta Tag");
    EditDelay = named(new QLineEdit, "EditDelay");
    EditURL = named(new QLineEdit, "EditURL");
    tab3->addWidget(CheckDelay, tab3->rowCount(), 0, 1, -1);
    addRow(tab3, QStringLiteral("Delay:"), EditDelay);
    addRow(tab3, QStringLiteral("URL:"), EditURL);
    endPage(tab3, next);

    QGridLayout* tab4 = addPage(QStringLiteral("The description Meta Tag is self explanatory. Type in a description "
                                               "of the page. If you are lucky, the search engine will display this "
                                               "description in its search results."),
                                "Label4");
    CheckDesc = check("CheckDesc", "Include a description Meta Tag");
    MemoDesc = named(new QPlainTextEdit, "MemoDesc");
    MemoDesc->setLineWrapMode(QPlainTextEdit::NoWrap); // scroll bars both ways
    // At least four lines tall in the memo's own font.
    MemoDesc->setMinimumHeight(MemoDesc->fontMetrics().lineSpacing() * 4);
    tab4->addWidget(CheckDesc, tab4->rowCount(), 0, 1, -1);
    tab4->addWidget(MemoDesc, tab4->rowCount(), 0, 1, -1);
    endPage(tab4, next);

    QGridLayout* tab5 = addPage(QStringLiteral("This is really a generic Meta Tag that gives you the chance to "
                                               "insert your name in a document as the author. "),
                                "Label3");
    CheckAuthor = check("CheckAuthor", "Include an author Meta Tag");
    EditAuthor = named(new QLineEdit, "EditAuthor");
    tab5->addWidget(CheckAuthor, tab5->rowCount(), 0, 1, -1);
    addRow(tab5, QStringLiteral("Author:"), EditAuthor);
    endPage(tab5, QStringLiteral("Click Finish to create the tags and insert them in the document."));

    // EditURL gets no pair of its own; SetControls enables it with EditDelay under CheckDelay.
    pair(CheckExp, EditExp);
    pair(CheckKey, EditKey);
    pair(CheckDelay, EditDelay);
    pair(CheckDesc, MemoDesc);
    pair(CheckAuthor, EditAuthor);
}

void TFormMetaWiz::FormShow() {
    for (QCheckBox* box : {CheckExp, CheckKey, CheckDelay, CheckDesc, CheckAuthor})
        box->setChecked(false);
    for (QLineEdit* box : {EditExp, EditKey, EditDelay, EditURL, EditAuthor})
        box->clear();
    MemoDesc->clear();
    // Called last so the entries are disabled to match the boxes just unchecked.
    SetControls();
}

void TFormMetaWiz::SetControls() {
    setEntryEnabled(EditExp, CheckExp->isChecked());
    setEntryEnabled(EditKey, CheckKey->isChecked());
    setEntryEnabled(EditDelay, CheckDelay->isChecked());
    // The refresh tag needs both delay and URL, so one box governs both.
    setEntryEnabled(EditURL, CheckDelay->isChecked());
    setEntryEnabled(MemoDesc, CheckDesc->isChecked());
    setEntryEnabled(EditAuthor, CheckAuthor->isChecked());
}

htmlwiz::MetaAnswers TFormMetaWiz::answers() const {
    htmlwiz::MetaAnswers a;
    // Unchecked tags stay empty optionals, which buildMetaTags skips, and the text of their
    // entries is never read.
    if (CheckExp->isChecked())
        a.expires = EditExp->text();
    if (CheckKey->isChecked())
        a.keywords = EditKey->text();
    if (CheckDelay->isChecked())
        a.refresh = htmlwiz::MetaAnswers::Refresh{EditDelay->text(), EditURL->text()};
    if (CheckDesc->isChecked())
        a.description = MemoDesc->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (CheckAuthor->isChecked())
        a.author = EditAuthor->text();
    return a;
}

// With no tag wanted the page is left alone.
void TFormMetaWiz::FinishBClick() {
    const QString tags = htmlwiz::buildMetaTags(answers());
    if (!tags.isEmpty())
        editor().InsertBeforeTitle(tags);
    // The wizard closes whether or not anything was inserted.
    closeWizard();
}
