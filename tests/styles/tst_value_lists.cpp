/*
 * Checks what styles::entries gives for each ValueList: size, first and last entry, one entry at a
 * given index, and that no entry repeats. It also checks that ScreenFonts lists exactly the
 * installed families, sorted without regard to case and without the font tag dialog's Default.
 * Finally it checks that styles::refill replaces a combobox's items while keeping the text the box
 * shows.
 */
#include "platform/ComboBox.h"
#include "platform/ScreenFonts.h"
#include "styles/ValueLists.h"
#include "tests/support/Suites.h"

#include <QComboBox>
#include <QTest>

using styles::ValueList;

// Lets QTest data columns carry the enum.
Q_DECLARE_METATYPE(ValueList)

// What the value boxes offer.
class TestValueLists : public QObject {
    Q_OBJECT
private slots:
    void lists_data() {
        QTest::addColumn<ValueList>("list");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("telling"); // an entry inside, by its index
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("last");
        // Each row gives the list, its entry count, the first entry, an entry with its index, and
        // the last entry.
        QTest::newRow("points") << ValueList::Points << 15 << "8pt" << "12pt" << 2 << "36pt";
        QTest::newRow("percentages") << ValueList::Percentages << 20 << "10%" << "50%" << 4 << "200%";
        // Counts fit auto at index 0, 10px to 100px in steps of 10 at indices 1 to 10, then 120px
        // to 200px in steps of 20: 120px at index 11 and 16 entries in all.
        QTest::newRow("pixels with auto, steps of 20 above 100")
            << ValueList::PixelsWithAuto << 16 << "auto" << "120px" << 11 << "200px";
        QTest::newRow("pixels") << ValueList::Pixels << 15 << "10px" << "100px" << 9 << "200px";
        QTest::newRow("auto and percentages") << ValueList::AutoPercentages << 21 << "auto" << "10%" << 1
                                              << "200%";
        // Eleven entries from 1.0 to 3.0 with 2.0 at index 5 fit steps of 0.2.
        QTest::newRow("line numbers with one decimal")
            << ValueList::LineNumbers << 11 << "1.0" << "2.0" << 5 << "3.0";
        QTest::newRow("border widths") << ValueList::BorderWidths << 10 << "1px" << "5px" << 4 << "10px";
        QTest::newRow("absolute sizes") << ValueList::AbsoluteSizes << 7 << "xx-small" << "medium" << 3
                                        << "xx-large";
        // With only two entries, the entry at index 0 is the first one again.
        QTest::newRow("relative sizes") << ValueList::RelativeSizes << 2 << "smaller" << "smaller" << 0
                                        << "larger";
        QTest::newRow("generic families") << ValueList::GenericFamilies << 5 << "serif" << "monospace" << 3
                                          << "fantasy";
        QTest::newRow("weights") << ValueList::FontWeights << 13 << "normal" << "100" << 4 << "900";
        QTest::newRow("decorations") << ValueList::TextDecorations << 4 << "none" << "line-through" << 2
                                     << "blink";
        QTest::newRow("border styles") << ValueList::BorderStyles << 7 << "none" << "inset" << 3 << "ridge";
        QTest::newRow("floats") << ValueList::Floats << 3 << "left" << "right" << 1 << "none";
        QTest::newRow("clears") << ValueList::Clears << 4 << "none" << "right" << 2 << "both";
        QTest::newRow("list item types") << ValueList::ListItemTypes << 9 << "disc" << "lower-roman" << 4
                                         << "none";
    }
    void lists() {
        QFETCH(ValueList, list);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, telling);
        QFETCH(int, at);
        QFETCH(QString, last);
        const QStringList entries = styles::entries(list);
        QCOMPARE(entries.size(), count);
        QCOMPARE(entries.first(), first);
        QCOMPARE(entries.at(at), telling);
        QCOMPARE(entries.last(), last);
        // The set collapses repeated entries, so a size below count means a duplicate.
        QCOMPARE(QSet<QString>(entries.begin(), entries.end()).size(), count); // each once
    }

    // The display's families, sorted without regard to case, and not the
    // "Default" of the font tag dialog: no browser takes that as a family.
    void screenFonts() {
        const QStringList fonts = styles::entries(ValueList::ScreenFonts);
        QVERIFY(!fonts.contains("Default"));
        // The platform list does hold Default, so leaving it out is the value list's own doing.
        QVERIFY(platform::screenFonts().contains("Default"));
        // Equal sizes plus the presence of each installed family make the list exactly the
        // installed families.
        QCOMPARE(fonts.size(), platform::installedFontFamilies().size());
        for (const QString& family : platform::installedFontFamilies())
            QVERIFY2(fonts.contains(family), qPrintable(family));
        for (qsizetype i = 1; i < fonts.size(); ++i)
            QVERIFY2(QString::compare(fonts[i - 1], fonts[i], Qt::CaseInsensitive) <= 0, qPrintable(fonts[i]));
    }

    // Refilling keeps what the box shows: a picked entry that the new list
    // lacks, a typed text that only differs from an entry in case, nothing.
    void refillKeepsText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("picked, not in the new list") << "40px";
        QTest::newRow("typed, an entry in other case") << "10PT";
        // "1" is a prefix of "10pt" in the new list and must not be completed to it.
        QTest::newRow("typed prefix of an entry") << "1";
        QTest::newRow("empty") << "";
    }
    void refillKeepsText() {
        QFETCH(QString, text);
        QComboBox* box = platform::editableComboBox();
        styles::refill(*box, styles::entries(ValueList::PixelsWithAuto));
        // A freshly filled box selects nothing, so its text starts empty.
        QCOMPARE(box->currentText(), "");
        box->setEditText(text);
        // Refilling with the 15 Points entries must keep the text exactly as set: 10PT stays in
        // upper case, and 40px stays though Points lacks it.
        styles::refill(*box, styles::entries(ValueList::Points));
        QCOMPARE(box->currentText(), text);
        QCOMPARE(box->count(), 15);
        QCOMPARE(box->itemText(0), "8pt");
        delete box;
    }
};

OLV_TEST_MAIN(TestValueLists)
#include "tst_value_lists.moc"
