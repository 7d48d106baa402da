/*
 * Checks that the CSS the style dialogs write survives a real browser's parser. fullDialogRules
 * and quickDeclarations drive every rule dialog and quick dialog against a RecordingEditor. Each
 * collected Sample pairs the written rule with the property names of the controls that got a
 * value, and offered supplies the candidate values for each control. The test slot joins all rules
 * into one STYLE sheet and embeds the expected property lists as JSON. It loads the page in
 * headless Chromium and reads back a data-lost attribute naming what the browser dropped; samples
 * and parsed rules are matched by position, so their order must agree.
 */
#include "StyleTestKit.h"
#include "styles/QuickDialog.h"
#include "styles/RuleDialog.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessChromium.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/Requirements.h"
#include "tests/support/Suites.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using testsupport::RecordingEditor;

namespace {

// One rule as a dialog wrote it, and the properties it must keep.
struct Sample {
    // The full text handed to the editor; it must end with "}\r\n" so that rules can be
    // concatenated into one sheet.
    QString rule;
    // CSS property names that the browser must report a value for in this rule; empty when no
    // control got a value.
    QStringList properties;
};

// Every value a control can be given from its lists, whatever the switch
// shows; the screen fonts differ between machines and stand in as two.
QStringList offered(const styles::ValueControl& c, std::span<const styles::ListSwitch> switches) {
    // Colour and image edits have no value list, so each gets two fixed values; the second image
    // name contains a space.
    if (c.kind == styles::ControlKind::ColorEdit)
        return {"#FF8000", "#00a0ff"};
    if (c.kind == styles::ControlKind::ImageEdit)
        return {"images/sky.gif", "a b.png"};
    // Starts from the control's own list, then adds the lists of each switch whose boxes name this
    // control.
    QList<styles::ValueList> lists{c.list};
    for (const styles::ListSwitch& s : switches) {
        if (QLatin1String(s.boxes.front()) != QLatin1String(c.name)
            && std::find_if(s.boxes.begin(), s.boxes.end(),
                            [&](const char* b) { return QLatin1String(b) == QLatin1String(c.name); })
                   == s.boxes.end())
            continue;
        // Both the list used while the switch is unchecked and each position's list are taken, so
        // every value reachable by toggling is covered.
        lists << s.uncheckedList;
        for (const styles::SwitchPosition& p : s.positions)
            lists << p.list;
    }
    QStringList all;
    for (styles::ValueList l : lists)
        all << (l == styles::ValueList::ScreenFonts ? QStringList{"DejaVu Sans", "Times New Roman"} : styles::entries(l));
    // Lists may share entries, and a duplicate would only repeat an identical rule.
    all.removeDuplicates();
    return all;
}

// A combobox gets edit text and any other non-null control is treated as a QLineEdit; a null
// control, when no child has the name, is ignored.
void setText(QWidget* control, const QString& text) {
    if (auto* box = qobject_cast<QComboBox*>(control))
        box->setEditText(text);
    else if (control)
        static_cast<QLineEdit*>(control)->setText(text);
}

// Each full dialog writes rules until every value of every control has
// been in one: rule k gives each control its k-th value, while it has one.
QList<Sample> fullDialogRules() {
    QList<Sample> samples;
    for (const styles::RuleDialogDesc& desc : styles::ruleDialogs()) {
        QList<QStringList> values;
        // most is the length of the longest value list among the dialog's controls and sets how
        // many rules the dialog writes; lists of 3, 15 and 2 values give 15 rules.
        qsizetype most = 0;
        for (const styles::ValueControl& c : desc.controls) {
            values << offered(c, desc.switches);
            most = std::max(most, values.last().size());
        }
        for (qsizetype k = 0; k < most; ++k) {
            RecordingEditor editor;
            styles::RuleDialog dialog(editor, desc);
            // Alternates the radio between even and odd rules, so both selector forms are written.
            dialog.RadioName->setChecked(k % 2 == 1);
            dialog.EditHTML->setText("P");
            dialog.EditName->setText("note");
            Sample sample;
            for (size_t i = 0; i < desc.controls.size(); ++i) {
                // QList::value gives an empty string past the end, so a control whose list is
                // exhausted stays blank and adds no property; in the 3/15/2 example the first
                // control is blank from k = 3 on.
                const QString value = values[qsizetype(i)].value(k);
                setText(stylestest::child<QWidget>(dialog, desc.controls[i].name), value);
                if (!value.isEmpty())
                    sample.properties << QLatin1String(desc.controls[i].property);
            }
            dialog.Button1->click();
            // The second argument of the first recorded call holds the rule; if nothing was
            // recorded the rule is empty and fails the endsWith check later.
            sample.rule = editor.calls.value(0).arguments.value(1);
            samples << sample;
        }
    }
    return samples;
}

// Each quick dialog, under each of its preset words, writes every value
// of its lists; each declaration stands in a rule of its own.
QList<Sample> quickDeclarations() {
    QList<Sample> samples;
    for (const styles::QuickDialogDesc& desc : styles::quickDialogs()) {
        std::vector<styles::PresetWord> words = desc.words;
        // A dialog without preset words still runs once, under an empty word whose property is the
        // value control's own.
        if (words.empty())
            words.push_back({"", "", desc.value.property});
        for (const styles::PresetWord& word : words) {
            for (const QString& value : offered(desc.value, desc.switches)) {
                RecordingEditor editor;
                styles::QuickDialog dialog(editor, desc);
                // The preset word decides which property the declaration uses, so the word's
                // property, not the control's, is the one expected.
                dialog.preset(QLatin1String(word.word));
                setText(stylestest::child<QWidget>(dialog, desc.value.name), value);
                dialog.Button1->click();
                // A lone declaration is not a rule, so it is wrapped in an LI selector and braces
                // to form a complete rule.
                samples << Sample{"LI {\r\n" + editor.calls.value(0).arguments.value(0) + "}\r\n",
                                  {QLatin1String(word.property)}};
            }
        }
    }
    return samples;
}

} // namespace

// What the style dialogs write, judged by a browser's CSS parser: each
// rule is kept, and so is each property written in it.
class TestRulesInBrowser : public QObject {
    Q_OBJECT
private slots:
    void browserKeepsEveryDeclaration() {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        const QList<Sample> samples = fullDialogRules() + quickDeclarations();
        // A lower bound that fails if generation yields few samples, for example when the dialog
        // descriptions come back empty.
        QVERIFY(samples.size() > 300);
        QString sheet;
        QJsonArray expected;
        for (const Sample& s : samples) {
            // Each rule must end with its closing brace and CRLF; an empty rule from a dialog that
            // wrote nothing fails here.
            QVERIFY2(s.rule.endsWith("}\r\n"), qPrintable(s.rule));
            sheet += s.rule;
            expected.append(QJsonArray::fromStringList(s.properties));
        }
        // The script first compares the number of parsed rules with the sample count. Only when
        // they match does it check each rule's properties by index, pushing "i name" for every
        // property with an empty value. The result is stored in a body attribute so that a DOM
        // dump carries it out.
        const QString page =
            "<HTML>\r\n<HEAD>\r\n<TITLE>Rules</TITLE>\r\n<STYLE type=\"text/css\">\r\n" + sheet
            + "</STYLE>\r\n</HEAD>\r\n<BODY>\r\n<SCRIPT>\r\nvar expected = "
            + QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact))
            + ";\r\nvar rules = document.styleSheets[0].cssRules, lost = [];\r\n"
              "if (rules.length != expected.length) lost.push('rules: ' + rules.length);\r\n"
              "else expected.forEach(function (names, i) {\r\n"
              "  names.forEach(function (n) { if (!rules[i].style.getPropertyValue(n)) lost.push(i + ' ' + n); });\r\n"
              "});\r\n"
              "document.body.setAttribute('data-lost', JSON.stringify(lost));\r\n</SCRIPT>\r\n</BODY>\r\n</HTML>\r\n";
        QTemporaryDir dir;
        testsupport::writeFile(dir.filePath("rules.html"), page.toUtf8());

        // The profile directory also lives in the temporary directory, so the run leaves nothing
        // behind.
        const QString dom =
            QString::fromUtf8(testsupport::dumpDom(chromium, dir.filePath("rules.html"), dir.filePath("profile")));
        const QRegularExpressionMatch m = QRegularExpression("data-lost=\"([^\"]*)\"").match(dom);
        // On failure, shows the last 2000 characters of the dump.
        QVERIFY2(m.hasMatch(), qPrintable(dom.right(2000)));
        // The serialized DOM escapes the attribute value; undoing &quot; and &amp; restores the
        // JSON array.
        const QString json = m.captured(1).replace("&quot;", "\"").replace("&amp;", "&");
        QStringList lost;
        for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array()) {
            const QString entry = v.toString();
            // Each entry starts with a rule index, used to show the offending rule. A "rules: n"
            // entry gives "rules:", whose toInt is 0, so it shows the first rule.
            const qsizetype index = entry.section(' ', 0, 0).toInt();
            lost << entry + " in: " + samples.value(index).rule.simplified();
        }
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join('\n')));
    }
};

OLV_TEST_MAIN(TestRulesInBrowser)
#include "tst_rules_in_browser.moc"
