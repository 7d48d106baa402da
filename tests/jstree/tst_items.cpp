/*
 * Checks the flat JavaScript item table from jstree::javaScriptItems as a whole, not row by row.
 * It covers the total and per-kind counts, the dialog class each dialog item uses, the depth
 * sequence that forms the tree, where delegations land, and whether each prompt item's texts and
 * output template match its dialog class. The helpers read rows by index, and hasChildren infers a
 * heading from the depth of the next row, because the tree is stored in pre-order.
 */
#include "jstree/JavaPrompt.h"
#include "jstree/JsItems.h"
#include "tests/support/Suites.h"

#include <QMap>
#include <QTest>

#include <algorithm>

using jstree::JavaDialog;
using jstree::JsItem;
using Kind = JsItem::Kind;

namespace {

const std::vector<JsItem>& items() { return jstree::javaScriptItems(); }

QString text(int index) { return QLatin1String(items()[size_t(index)].text); }

// A node has children exactly when the next row is deeper; the last row never does.
bool hasChildren(int index) {
    return index + 1 < int(items().size()) && items()[size_t(index) + 1].depth > items()[size_t(index)].depth;
}

bool isDialogItem(const JsItem& item) {
    return item.kind == Kind::Prompt || item.kind == Kind::NewArray || item.kind == Kind::Builder;
}

// "clearInterval(ID)" and "clearInterval()" name one method.
QString methodName(const QString& nodeText) { return nodeText.section(QLatin1Char('('), 0, 0); }

} // namespace

// The item table checked for its shape and counts, not row by row.
class TestItems : public QObject {
    Q_OBJECT
private slots:
    void kindsAndDialogClasses() {
        // 554 rows means valid indices run from 0 to 553, the bounds tst_composer probes from both
        // sides.
        QCOMPARE(items().size(), size_t(554));
        QMap<Kind, int> kinds;
        QMap<JavaDialog, int> classes;
        for (const JsItem& item : items()) {
            ++kinds[item.kind];
            // Only dialog items are tallied by class, so the dialog field of other kinds plays no
            // part in the expected map.
            if (isDialogItem(item))
                ++classes[item.dialog];
        }
        QCOMPARE(kinds[Kind::Empty], 92);
        QCOMPARE(kinds[Kind::Fixed], 12);
        QCOMPARE(kinds[Kind::Delegation], 93);
        // 92 + 12 + 93 + 357 = 554, so these kinds account for every row; the class counts below
        // also sum to 357.
        QCOMPARE(kinds[Kind::Prompt] + kinds[Kind::NewArray] + kinds[Kind::Builder], 357);

        using enum JavaDialog;
        const QMap<JavaDialog, int> expected = {
            {Java2, 137}, {Java4, 119}, {Java7, 27}, {Java13, 20}, {Java1, 17}, {Java8, 12}, {Java14, 6},
            {Java5, 5},   {Java15, 3},  {Java12, 5}, {Java9, 3},   {Java3, 1},  {Java6, 1},  {Java11, 1}};
        QCOMPARE(classes, expected);
        QCOMPARE(items()[84].kind, Kind::NewArray);
        for (int builder : {4, 18, 57, 58, 59, 172, 173, 174, 175, 176})
            QVERIFY2(items()[size_t(builder)].kind == Kind::Builder, qPrintable(text(builder)));
    }

    // 32 groups; headings are the nodes with children, and the one leaf
    // that stands for an empty group.
    void treeShape() {
        int groups = 0;
        int previousDepth = -1;
        for (int i = 0; i < int(items().size()); ++i) {
            const JsItem& item = items()[size_t(i)];
            // Depth may drop by any amount but rise by at most one per row, and since
            // previousDepth starts at -1, the first row must be at depth 0.
            QVERIFY2(item.depth >= 0 && item.depth <= previousDepth + 1, qPrintable(text(i)));
            previousDepth = item.depth;
            groups += item.depth == 0;
            // 515 is the only leaf counted as a heading; Empty kind and being a heading must
            // coincide both ways.
            const bool heading = hasChildren(i) || i == 515;
            QVERIFY2((item.kind == Kind::Empty) == heading, qPrintable(QString::number(i) + text(i)));
        }
        QCOMPARE(groups, 32);
        // The trailing blanks in "Methods  " and "Formats " belong to the table text and must
        // match exactly.
        const QList<QPair<int, QString>> telling = {
            {0, "Miscellaneous"},       {77, "Array Object"},   {151, "Methods  "},
            {171, "Formats "},          {211, "Window/Frame Object"}, {439, "EventHandlers"},
            {515, "No Properties,Methods,Event Handlers"},      {546, "Plugin Object"},
            {553, "refresh()"}};
        for (const auto& [index, nodeText] : telling)
            QCOMPARE(text(index), nodeText);
        QCOMPARE(items()[515].depth, 1);
        QCOMPARE(items()[553].depth, 2);
    }

    // A delegation lands on a dialog item, never on another delegation, and
    // on the node that names the same method or event handler, wherever the
    // two groups list them.
    void delegations() {
        int delegations = 0;
        for (int i = 0; i < int(items().size()); ++i) {
            const JsItem& item = items()[size_t(i)];
            if (item.kind != Kind::Delegation)
                continue;
            ++delegations;
            const QString where = QStringLiteral("%1 %2 -> %3").arg(i).arg(text(i)).arg(item.target);
            QVERIFY2(item.target >= 0 && item.target < int(items().size()), qPrintable(where));
            QVERIFY2(isDialogItem(items()[size_t(item.target)]), qPrintable(where));
            // 307 and 308 name write and writeLn but both lead to node 1, whose radio buttons
            // choose between write and writeln.
            if (i == 307 || i == 308) // write(String) and writeLn(String): "Document Write" asks which
                QCOMPARE(item.target, 1);
            else
                QVERIFY2(methodName(text(i)) == methodName(text(item.target)), qPrintable(where));
            // Nodes whose text ends in "=" must lead into the block 34..55, which holds On Blur at
            // 35.
            if (text(i).endsWith(QLatin1Char('=')))
                QVERIFY2(item.target >= 34 && item.target <= 55, qPrintable(where));
        }
        QCOMPARE(delegations, 93);
    }

    // Every prompt item sets the texts its dialog class shows, and its output
    // reads only the entries and radio buttons that class has.
    void promptItemsFitTheirDialogs() {
        for (int i = 0; i < int(items().size()); ++i) {
            const JsItem& item = items()[size_t(i)];
            if (item.kind != Kind::Prompt)
                continue;
            const QString where = QString::number(i) + QLatin1Char(' ') + text(i);
            QVERIFY2(jstree::TFormJavaPrompt::isPrompt(item.dialog), qPrintable(where));
            const int entries = jstree::TFormJavaPrompt::entryCount(item.dialog);
            // Java4 dialogs show no labels, so their items must leave every label empty; every
            // other class needs a label for each entry and none beyond it.
            const bool labelled = item.dialog != JavaDialog::Java4;
            QVERIFY2(item.caption && *item.caption && item.prompt && *item.prompt, qPrintable(where));
            for (int e = 0; e < int(item.labels.size()); ++e) {
                const bool wanted = labelled && e < entries;
                QVERIFY2(wanted == (item.labels[size_t(e)] && *item.labels[size_t(e)]), qPrintable(where));
            }
            const bool radios = jstree::TFormJavaPrompt::hasRadios(item.dialog);
            // Both radio texts must be non-empty exactly when the class has radios, and the output
            // must read the choice exactly in that case.
            QVERIFY2(radios == bool(item.radios[0] && *item.radios[0] && item.radios[1] && *item.radios[1]),
                     qPrintable(where));
            QVERIFY2(radios == jstree::usesChoice(item.output), qPrintable(where));
            // Output templates number entries from 1, so each entry they read must fall within the
            // class's entry count.
            for (int e : jstree::entriesUsed(item.output))
                QVERIFY2(e >= 1 && e <= entries, qPrintable(where));
            QVERIFY2(!item.output.empty(), qPrintable(where));
        }
    }
};

OLV_TEST_GUILESS_MAIN(TestItems)
#include "tst_items.moc"
