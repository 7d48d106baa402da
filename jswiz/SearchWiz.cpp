/*
 * Builds a search form whose Search() function loads the chosen engine's results into another
 * frame. The wizard collects the frame name, the prompt text and the button face. FinishBClick
 * validates them with missingSearchEntry. buildSearchScript then has ScriptComposer write the
 * script from the frame name alone, and writes the form markup itself, with one option for each
 * entry that searchEngines() returns.
 */
#include "jswiz/SearchWiz.h"

#include "jswiz/ScriptComposer.h"
#include "platform/Ui.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace jswiz {

QString missingSearchEntry(const SearchAnswers& a) {
    // All three entries being empty gives the general message. Otherwise only the frame name is
    // required, and the prompt and face may stay blank. For example, prompt "Find:" with an empty
    // frame gives the frame message.
    if (a.frame.isEmpty() && a.prompt.isEmpty() && a.face.isEmpty())
        return QStringLiteral("You must fill in all the fields to build the script!");
    // "parent..location" is no statement.
    if (a.frame.isEmpty())
        return QStringLiteral("You must type in the name of the frame where the results will be loaded!");
    return QString();
}

ScriptOutput buildSearchScript(const SearchAnswers& a) {
    ScriptOutput o;
    // kOther with no body event: nothing runs at load, and the button's onClick is what calls
    // Search().
    o.eventKind = kOther;
    o.scriptCode = ScriptComposer().BuildSearchScript(a.frame);
    o.callLine = QStringLiteral("function Search(SearchInfo)");
    o.bodyHtml = QStringLiteral("<FORM name=\"SearchInfo\">\r\n") + a.prompt
                 + QStringLiteral(" <INPUT type=\"text\" name=\"KeyWord\" size=\"20\">\r\n"
                                  " Engine: <SELECT name=\"Engine\" size=\"1\">\r\n");
    // Only the first engine is marked selected, so the list always opens on that engine.
    bool first = true;
    for (const SearchEngine& e : searchEngines()) {
        o.bodyHtml += QStringLiteral("    <OPTION") + (first ? QStringLiteral(" selected") : QString())
                      + QStringLiteral(" value=\"") + QLatin1String(e.value) + QStringLiteral("\">")
                      + QLatin1String(e.listText) + QStringLiteral("\r\n");
        first = false;
    }
    // An empty face falls back to "Search", so the button never appears without a label.
    o.bodyHtml += QStringLiteral("</SELECT>\r\n    <INPUT type=\"button\" value=\"")
                  + (a.face.isEmpty() ? QStringLiteral("Search") : a.face)
                  + QStringLiteral("\" onClick=\"javascript:Search()\">\r\n</FORM>\r\n");
    return o;
}

} // namespace jswiz

TFormSearchWiz::TFormSearchWiz(EditorServices& editor, QWidget* parent)
    : ScriptWizard(editor, {"FormSearchWiz", "Search Engine Wizard", "IDH_searchwiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a JavaScript search engine that allows "
                                               "the user to choose from 10 of the most popular search engines and return "
                                               "those results to another frame."));
    addWide(tab1, {textLabel(QStringLiteral("Type in the name of the frame where the results will be loaded."))});
    EditFrame = edit("EditFrame");
    addRow(tab1, QStringLiteral("Frame Name:"), EditFrame);
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Type in the text you want next to the input field and the text to put on "
                                               "the \"Search\" button."));
    EditPrompt = edit("EditPrompt");
    EditFace = edit("EditFace");
    addRow(tab2, QStringLiteral("Prompt Text:"), EditPrompt);
    addRow(tab2, QStringLiteral("Button Face:"), EditFace);
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("Select whether to embed the script into the document or add it to a "
                                               "JavaScript file."));
    addLibraryChoice(tab3);
    endPage(tab3, QStringLiteral("Click Finish when done."));
}

jswiz::SearchAnswers TFormSearchWiz::answers() const {
    // The values are listed in SearchAnswers' field order: frame, prompt, face.
    return {EditFrame->text(), EditPrompt->text(), EditFace->text()};
}

void TFormSearchWiz::FinishBClick() {
    const jswiz::SearchAnswers a = answers();
    if (const QString missing = jswiz::missingSearchEntry(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    handOver(jswiz::buildSearchScript(a));
}
