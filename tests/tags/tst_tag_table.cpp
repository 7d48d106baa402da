/*
 * Checks the tag table in tags against itself and against the tree built from it. The checks cover
 * the number of nodes of each kind, the group letters and the help keywords drawn from them, and
 * the rules each dialog row keeps for its control. They also pin a few rows by value and check
 * that the registered tree shows every node in table order. The indexes these tests use are the
 * ones the composer and launcher tests rely on.
 */
#include "tags/Launchers.h"
#include "tags/TagTable.h"
#include "tests/support/Suites.h"

#include <QTest>
#include <QTreeWidget>

using namespace tags;

class TestTagTable : public QObject {
    Q_OBJECT

private slots:
    void nodeCounts() {
        QCOMPARE(nodes().size(), 133);
        // One slot for each NodeKind; the four counts below add up to the 133 nodes.
        int kinds[4] = {};
        for (const Node& n : nodes())
            ++kinds[int(n.kind)];
        QCOMPARE(kinds[int(NodeKind::DocumentType)], 1);
        QCOMPARE(kinds[int(NodeKind::Group)], 21);
        QCOMPARE(kinds[int(NodeKind::Plain)], 54);
        QCOMPARE(kinds[int(NodeKind::Dialog)], 57);
        QCOMPARE(node(0)->kind, NodeKind::DocumentType);
        // node() gives null outside 0 to 132.
        QVERIFY(!node(-1) && !node(133));
    }

    // Groups run A to X without G, J, R; every later node belongs to the
    // group above it and takes its help keyword from it.
    void groups() {
        QString letters;
        // Starts at 1, because node 0, the document type, stands ahead of every group.
        for (int i = 1; i < int(nodes().size()); ++i) {
            const char letter = groupLetter(i);
            QVERIFY2(letter >= 'A' && letter <= 'Z', qPrintable(QString::number(i)));
            if (node(i)->kind == NodeKind::Group) {
                QCOMPARE(QString::fromLatin1(node(i)->text),
                         QStringLiteral("HTML Tags \"%1\"").arg(QLatin1Char(letter)));
                letters += QLatin1Char(letter);
            }
        }
        // Twenty-one letters, matching the Group count above.
        QCOMPARE(letters, QStringLiteral("ABCDEFHIKLMNOPQSTUVWX"));
        // The keyword takes the letter of the node's group in lower case: node 50 lies in group H,
        // so it gets IDH_alpha_h.
        QCOMPARE(helpKeyword(2), QStringLiteral("IDH_alpha_a"));
        QCOMPARE(helpKeyword(50), QStringLiteral("IDH_alpha_h"));
        QCOMPARE(helpKeyword(132), QStringLiteral("IDH_alpha_x"));
    }

    // Each dialog tag uses existing rows, in order, each row fit for its
    // control: row 1 the URL box, lists only on the combo rows 2 and 3,
    // browsing only on the edit rows 4 to 9.
    void dialogRows() {
        for (int i = 0; i < int(nodes().size()); ++i) {
            const Node& n = *node(i);
            const QString where = QStringLiteral("%1 %2").arg(i).arg(QLatin1String(n.text));
            // A node is a dialog exactly when it has rows.
            QCOMPARE(n.kind == NodeKind::Dialog, !n.rows.empty());
            if (n.kind == NodeKind::Plain || n.kind == NodeKind::Dialog)
                QVERIFY2(*n.tag, qPrintable(where));
            if (n.kind != NodeKind::Dialog)
                continue;
            QVERIFY2(*n.title, qPrintable(where));
            // Starting from 0 makes each row number at least 1; each following row must be higher
            // than the one before, and no row may pass 12.
            int previous = 0;
            for (const Row& row : n.rows) {
                const QString at = where + QStringLiteral(" row %1").arg(row.row);
                QVERIFY2(row.row > previous && row.row <= 12, qPrintable(at));
                previous = row.row;
                QVERIFY2(row.label || row.row == 1, qPrintable(at));
                // A FontFace row counts as listed without list items, since its list is filled
                // from the installed font families.
                const bool listed = !listItems(row).isEmpty() || row.write == Write::FontFace;
                QVERIFY2(listed == (row.row == 2 || row.row == 3), qPrintable(at));
                QVERIFY2(row.browse == BrowseNone || (row.row >= 4 && row.row <= 9), qPrintable(at));
                // A trigger is set exactly on Flag rows, and on no others.
                QVERIFY2((row.write == Write::Flag) == (*row.trigger != '\0'), qPrintable(at));
                const bool named = row.write == Write::Value || row.write == Write::Flag
                                   || row.write == Write::HeaderAlign;
                QVERIFY2(!named || *row.name, qPrintable(at));
            }
        }
    }

    void tellingRows() {
        // rows is counted from 0, so rows[1] is node 67's second row; the misspelt label is pinned
        // as the table has it.
        const Row& visibility = node(67)->rows[1];
        QCOMPARE(QLatin1String(visibility.label), QLatin1String("Visibilty: "));
        QCOMPARE(QLatin1String(visibility.name), QLatin1String("visibility"));
        QCOMPARE(listItems(node(57)->rows[2]),
                 QStringList({"above=\"?\"", "below=\"?\"", "z-index=\"?\""}));
        QCOMPARE(QLatin1String(node(36)->rows[0].name), QLatin1String("align"));
        QCOMPARE(QLatin1String(node(64)->text), QLatin1String("Ket Generator"));
        QCOMPARE(node(58)->rows[4].browse, int(BrowseImage));
        QCOMPARE(QLatin1String(node(8)->title), QLatin1String("<AUDIOSCOPE>  </AUDIOSCOPE>"));
    }

    // The tree shows every node in table order, the tags under their group.
    void treeFilledFromTheTable() {
        commands::Registry registry;
        registerLaunchers(registry);
        QCOMPARE(registry.trees().size(), 1);
        QCOMPARE(registry.trees().first().name, QStringLiteral("TreeHTML"));
        QTreeWidget tree;
        registry.trees().first().fill(tree);
        // Node 0 and the 21 groups stand at the top level.
        QCOMPARE(tree.topLevelItemCount(), 22);
        int visited = 0;
        // The iterator walks parents before their children, in order, so the count of items
        // visited equals the index of the node expected.
        for (QTreeWidgetItemIterator it(&tree); *it; ++it, ++visited) {
            QCOMPARE((*it)->text(0), QLatin1String(node(visited)->text));
            QCOMPARE((*it)->parent() == nullptr,
                     visited == 0 || node(visited)->kind == NodeKind::Group);
        }
        QCOMPARE(visited, 133);
    }
};

OLV_TEST_MAIN(TestTagTable)
#include "tst_tag_table.moc"
