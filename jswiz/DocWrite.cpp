/*
 * Produces a SCRIPT block that writes one line where it stands in the page, optionally after a
 * fixed text. The line is the current date in one of three formats, the page's last-modified date,
 * the browser's name or the host name. answers() reads the wizard's radios and text entry into a
 * DocWriteAnswers. FinishBClick inserts the block straight at the editor's caret, with no
 * validation and no library choice.
 */
#include "jswiz/DocWrite.h"

#include "platform/Named.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace jswiz {

QString buildDocWrite(const DocWriteAnswers& a) {
    using Line = DocWriteAnswers::Line;
    // A non-empty text becomes a quoted string joined with +: "Updated: " gives
    // document.write("Updated: "+n_Date+"<BR>"). An empty text adds nothing, giving
    // document.write(n_Date+"<BR>").
    const QString prefix = a.text.isEmpty() ? QString() : QLatin1Char('"') + a.text + QStringLiteral("\"+");
    const QString write = QStringLiteral("document.write(") + prefix;
    // The three current-date lines share this declaration. The last-modified line builds n_Date
    // from document.lastModified instead, and the browser and host lines need no date.
    const QString now = QStringLiteral("var n_Date = new Date();\r\n");
    QString lines;
    switch (a.line) {
    case Line::LastModified:
        // getMonth counts from zero, hence the +1; the line is written as month/day/year.
        lines = QStringLiteral("var n_Date = new Date(document.lastModified);\r\n") + write
                + QStringLiteral("(n_Date.getMonth()+1)+\"/\"+n_Date.getDate()+\"/\"+(1900+n_Date.getYear())+\"<BR>\");\r\n");
        break;
    case Line::Current: lines = now + write + QStringLiteral("n_Date+\"<BR>\");\r\n"); break;
    case Line::Gmt: lines = now + write + QStringLiteral("n_Date.toGMTString()+\"<BR>\");\r\n"); break;
    case Line::Locale: lines = now + write + QStringLiteral("n_Date.toLocaleString()+\"<BR>\");\r\n"); break;
    case Line::Browser: lines = write + QStringLiteral("navigator.appName+\"<BR>\");\r\n"); break;
    case Line::Host: lines = write + QStringLiteral("document.location.hostname+\"<BR>\");\r\n"); break;
    }
    // Every line ends in <BR>. The block carries its own SCRIPT tags because it goes straight into
    // the body text.
    return QStringLiteral("<SCRIPT language=\"JavaScript\">\r\n") + lines + QStringLiteral("</SCRIPT>\r\n");
}

} // namespace jswiz

using jswiz::DocWriteAnswers;

TFormDocWriteWiz::TFormDocWriteWiz(EditorServices& editor, QWidget* parent)
    : WizardFrame(editor, {"FormDocWriteWiz", "Document Write Wizard", "IDH_docwritewiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create effects such as current date and last "
                                               "modified lines in your page. Select the effect you want."));
    RadioCurrent = named(new QRadioButton(QStringLiteral("Current date and time line (default format)")), "RadioCurrent");
    RadioLast = named(new QRadioButton(QStringLiteral("Last Modified line")), "RadioLast");
    RadioGMT = named(new QRadioButton(QStringLiteral("Current date and time line (GMT format)")), "RadioGMT");
    RadioLocal = named(new QRadioButton(QStringLiteral("Current date and time line (Locale format)")), "RadioLocal");
    RadioBrowser = named(new QRadioButton(QStringLiteral("Browser indentification line")), "RadioBrowser");
    RadioHost = named(new QRadioButton(QStringLiteral("Host indentification line")), "RadioHost");
    for (QRadioButton* r : {RadioCurrent, RadioLast, RadioGMT, RadioLocal, RadioBrowser, RadioHost})
        tab1->addWidget(r, tab1->rowCount(), 0, 1, -1);
    // Last Modified is checked at start, the same line answers() falls back to when no radio is
    // checked.
    RadioLast->setChecked(true);
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Type in the text you would like to appear before the document.write "
                                               "line. Example: This page was last updated:"));
    EditText = named(new QLineEdit, "EditText");
    addRow(tab2, QStringLiteral("Text:"), EditText);
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("Thats all there is to it! Click Finish to insert the script in your "
                                               "document."));
    tab3->addWidget(textLabel(QStringLiteral("Note:")), tab3->rowCount(), 0, 1, -1);
    tab3->addWidget(textLabel(QStringLiteral("This Wizard does not offer the choice of creating a library as the script "
                                             "needs to be in the body section of the document.")),
                    tab3->rowCount(), 0, 1, -1);
    tab3->setRowStretch(tab3->rowCount(), 1);
}

DocWriteAnswers TFormDocWriteWiz::answers() const {
    using Line = DocWriteAnswers::Line;
    DocWriteAnswers a;
    a.line = RadioCurrent->isChecked()   ? Line::Current
             : RadioGMT->isChecked()     ? Line::Gmt
             : RadioLocal->isChecked()   ? Line::Locale
             : RadioBrowser->isChecked() ? Line::Browser
             : RadioHost->isChecked()    ? Line::Host
                                         : Line::LastModified;
    a.text = EditText->text();
    return a;
}

void TFormDocWriteWiz::FinishBClick() {
    // The wizard is hidden before the text goes in and closed after it. Any text, including none,
    // is accepted.
    hide();
    editor().InsertText(jswiz::buildDocWrite(answers()));
    closeWizard();
}
