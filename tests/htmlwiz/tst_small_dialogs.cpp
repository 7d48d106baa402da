/*
 * Checks five small tag dialogs (horizontal rule, font, custom character, list and anchor) at two
 * levels. The builder functions are compared with exact tag text to pin attribute order, omitted
 * empty values and CRLF endings. The dialogs are then shown and clicked. The rule dialog inserts
 * into a RecordingEditor itself and the font dialog records its face index there. The others leave
 * their outcome in public fields such as Cancelled, FontTag, ChosenChar, ListStartTag and
 * AnchorName for the caller to read.
 */
#include "htmlwiz/Anchor.h"
#include "htmlwiz/CusChar.h"
#include "htmlwiz/Font.h"
#include "htmlwiz/HorzRule.h"
#include "htmlwiz/List.h"
#include "platform/ScreenFonts.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/Suites.h"
#include "wizard/WizardFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using testsupport::RecordingEditor;
using Call = RecordingEditor::Call;

// The five small tag dialogs: the texts they make and what they hand back.
class TestSmallDialogs : public QObject {
    Q_OBJECT

private slots:
    // Attribute order is align, size, noshade, width; an empty size is left out, and noshade is a
    // bare word.
    void rule_data() {
        QTest::addColumn<QString>("align");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("noShade");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("tag");
        QTest::newRow("defaults: align and width only")
            << "center" << "" << false << "100%" << R"(<HR align="center" width="100%">)";
        QTest::newRow("size and no shade between them")
            << "center" << "3" << true << "100%" << R"(<HR align="center" size="3" noshade width="100%">)";
        QTest::newRow("left, half width") << "left" << "" << false << "50%" << R"(<HR align="left" width="50%">)";
    }
    void rule() {
        QFETCH(QString, align);
        QFETCH(QString, size);
        QFETCH(bool, noShade);
        QFETCH(QString, width);
        QFETCH(QString, tag);
        QCOMPARE(htmlwiz::buildRule({align, size, noShade, width}), tag);
    }

    // The dialog starts at the defaults and inserts its rule itself.
    void ruleDialog() {
        RecordingEditor editor;
        TFormHorzRule dialog(editor);
        dialog.show();
        QCOMPARE(dialog.ComboAlign->currentText(), "center");
        QCOMPARE(dialog.ComboWidth->currentText(), "100%");
        // Ten width choices, and the align box takes no Tab focus.
        QCOMPARE(dialog.ComboWidth->count(), 10);
        QVERIFY(!(dialog.ComboAlign->focusPolicy() & Qt::TabFocus));
        dialog.EditSize->setText("3");
        dialog.CheckNo->click();
        // OK inserts the rule itself and closes; the recorded call carries exactly the builder's
        // tag.
        dialog.Button1->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(editor.calls, (QList<Call>{{"InsertText", {R"(<HR align="center" size="3" noshade width="100%">)"}}}));

        // A fresh dialog on a fresh editor: Cancel closes it without any editor call.
        RecordingEditor cancelled;
        TFormHorzRule again(cancelled);
        again.show();
        again.Button2->click();
        QVERIFY(!again.isVisible());
        QVERIFY(cancelled.calls.isEmpty());
    }

    // In every row with a face, the face is followed by ,Arial, even when it is Arial. Empty
    // values are left out, and with nothing set the tag is a bare <FONT>.
    void font_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("tag");
        QTest::newRow("no face, a colour") << "" << "#FF0000" << "" << R"(<FONT color="#FF0000">)";
        QTest::newRow("face first, Arial after it")
            << "Courier" << "#00FF00" << "+2" << R"(<FONT face="Courier,Arial" color="#00FF00" size="+2">)";
        QTest::newRow("Arial named twice") << "Arial" << "" << "" << R"(<FONT face="Arial,Arial">)";
        QTest::newRow("nothing") << "" << "" << "" << "<FONT>";
    }
    void font() {
        QFETCH(QString, face);
        QFETCH(QString, color);
        QFETCH(QString, size);
        QFETCH(QString, tag);
        QCOMPARE(htmlwiz::buildFontTag({face, color, size}), tag);
    }

    // The face chosen last comes back, whether applied or cancelled.
    void fontDialog_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown"); // the face selected when the dialog opens
        QTest::newRow("never stored: the first") << 0 << 0;
        QTest::newRow("stored") << 1 << 1;
        // A stored index past the end of the font list selects nothing, and -1 is then what gets
        // written back.
        QTest::newRow("beyond the list: none") << 100000 << -1;
    }
    void fontDialog() {
        QFETCH(int, stored);
        QFETCH(int, shown);
        RecordingEditor editor;
        editor.fontIndex = stored;
        TFormFont dialog(editor);
        // Cancelled is 1 from construction, before any button is pressed.
        QCOMPARE(dialog.Cancelled, 1);
        QCOMPARE(dialog.ComboFace->count(), platform::screenFonts().size());
        QCOMPARE(dialog.ComboFace->currentIndex(), shown);
        // No size is selected at first; the size list runs from -1 at index 0 to +7 at index 13.
        QCOMPARE(dialog.ComboSize->currentIndex(), -1);
        QCOMPARE(dialog.ComboSize->itemText(0), "-1");
        QCOMPARE(dialog.ComboSize->itemText(13), "+7");
        dialog.show();
        QCOMPARE(dialog.focusWidget(), dialog.EditColor);
        // Two colour replies, consumed in order by the next two colour-button clicks; the empty
        // one counts as cancelled and empties the box.
        editor.answerColor("#0000FF").answerColor("");
        dialog.ButColor->click();
        QCOMPARE(dialog.EditColor->text(), "#0000FF");
        dialog.ButColor->click(); // cancelled: the box is emptied
        QCOMPARE(dialog.EditColor->text(), "");
        dialog.EditColor->setText("#FF0000");
        // Cancel leaves Cancelled at 1 and FontTag empty, yet still writes the shown face index
        // back to the editor.
        dialog.Button2->click();
        QCOMPARE(dialog.Cancelled, 1);
        QCOMPARE(dialog.FontTag, "");
        QCOMPARE(editor.calls.last(), (Call{"WriteFontIndex", {QString::number(shown)}}));
    }

    void fontApplied() {
        RecordingEditor editor;
        TFormFont dialog(editor);
        // Default is a listed face that yields no face attribute, so only the size remains in the
        // tag.
        QVERIFY(platform::screenFonts().contains("Default"));
        dialog.ComboFace->setCurrentText("Default");
        dialog.ComboSize->setCurrentText("-3");
        dialog.show();
        dialog.Button1->click();
        QCOMPARE(dialog.Cancelled, 0);
        QCOMPARE(dialog.FontTag, R"(<FONT size="-3">)"); // "Default" names no face
        // The font dialog does not insert text itself; writing its face index is its only editor
        // call.
        QCOMPARE(editor.calls, (QList<Call>{{"WriteFontIndex", {QString::number(dialog.ComboFace->currentIndex())}}}));
    }

    void fontListIsSorted() {
        const QStringList& fonts = platform::screenFonts();
        // Neighbours are compared case-insensitively, and equal neighbours pass.
        for (qsizetype i = 1; i < fonts.size(); ++i)
            QVERIFY2(QString::compare(fonts[i - 1], fonts[i], Qt::CaseInsensitive) <= 0, qPrintable(fonts[i]));
    }

    void characters() {
        const QStringList chars = htmlwiz::customCharacters();
        // Codes 161 through 255 inclusive make 95 entries, so a code's index is code - 161, and
        // row 72 is é.
        QCOMPARE(chars.size(), 95);
        QCOMPARE(chars.first(), QString(QChar(161)));
        QCOMPARE(chars.last(), QString(QChar(255)));
        QCOMPARE(chars.at(233 - 161), QStringLiteral("é"));
    }

    // OK or a double-click hands back the character; OK with none chosen
    // counts as Cancel.
    void characterDialog_data() {
        QTest::addColumn<int>("row"); // -1: none chosen
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("cancelled");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("OK") << 0 << "ok" << 0 << QString(QChar(161));
        // Row 94 is the last entry, code 255; the double-click is simulated by emitting the list's
        // signal directly.
        QTest::newRow("double-click") << 94 << "double" << 0 << QString(QChar(255));
        QTest::newRow("OK with nothing chosen") << -1 << "ok" << 1 << "";
        // Cancel discards the selection even though one exists.
        QTest::newRow("Cancel") << 72 << "cancel" << 1 << "";
    }
    void characterDialog() {
        QFETCH(int, row);
        QFETCH(QString, how);
        QFETCH(int, cancelled);
        QFETCH(QString, chosen);
        TFormCusChar dialog;
        dialog.show();
        QCOMPARE(dialog.ListView1->count(), 95);
        QVERIFY(dialog.ListView1->selectedItems().isEmpty());
        if (row >= 0)
            dialog.ListView1->item(row)->setSelected(true);
        if (how == "ok")
            dialog.Button1->click();
        else if (how == "cancel")
            dialog.Button2->click();
        else
            emit dialog.ListView1->itemDoubleClicked(dialog.ListView1->item(row));
        // Every path closes the dialog.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Cancelled, cancelled);
        QCOMPARE(dialog.ChosenChar, chosen);
    }

    void listTags_data() {
        QTest::addColumn<bool>("ordered");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("startTag");
        QTest::addColumn<QString>("endTag");
        // start comes before type and is dropped for unordered lists; the start tag ends in CRLF,
        // the end tag does not.
        QTest::newRow("ordered, start before type") << true << "5" << "i" << "<OL start=\"5\" type=\"i\">\r\n" << "</OL>";
        QTest::newRow("ordered, plain") << true << "" << "" << "<OL>\r\n" << "</OL>";
        QTest::newRow("unordered") << false << "" << "square" << "<UL type=\"square\">\r\n" << "</UL>";
        QTest::newRow("unordered has no start") << false << "3" << "" << "<UL>\r\n" << "</UL>";
    }
    void listTags() {
        QFETCH(bool, ordered);
        QFETCH(QString, start);
        QFETCH(QString, type);
        QFETCH(QString, startTag);
        QFETCH(QString, endTag);
        const htmlwiz::ListTags tags = htmlwiz::buildListTags({ordered, start, type});
        QCOMPARE(tags.start, startTag);
        QCOMPARE(tags.end, endTag);
    }

    // The lines a selection touches, whole, and the list made of them.
    void listLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("spanStart");
        QTest::addColumn<int>("spanLength");
        QTest::addColumn<QString>("list"); // the lines as an ordered list
        // Offsets: "one" at 0-2 with its break at 3, the empty line's break at 4, "two" at 5-7
        // with its break at 8, and "rest" at 9-12, 13 characters in all.
        const QString text = QStringLiteral("one\n\ntwo\nrest");
        // 0,9 covers "one", the empty line, and "two" with its break. Here the empty line yields
        // no item, unlike the row where it opens the span.
        QTest::newRow("three whole lines, the empty one dropped")
            << text << 0 << 9 << 0 << 9 << "<OL>\r\n<LI>one\r\n<LI>two\r\n</OL>\r\n";
        // Ending at 11 inside "rest" extends the span to the document's end, 13.
        QTest::newRow("ending inside a line takes it whole")
            << text << 0 << 11 << 0 << 13 << "<OL>\r\n<LI>one\r\n<LI>two\r\n<LI>rest\r\n</OL>\r\n";
        // Starting at 6 inside "two" moves the span back to that line's start, 5. Since it ends in
        // "rest", it runs on to 13, giving length 8.
        QTest::newRow("starting inside a line takes it whole")
            << text << 6 << 4 << 5 << 8 << "<OL>\r\n<LI>two\r\n<LI>rest\r\n</OL>\r\n";
        // A span keeps its line's break: "one" plus its newline is 4 characters.
        QTest::newRow("within one line") << text << 1 << 1 << 0 << 4 << "<OL>\r\n<LI>one\r\n</OL>\r\n";
        QTest::newRow("nothing selected: the caret's line")
            << text << 5 << 0 << 5 << 4 << "<OL>\r\n<LI>two\r\n</OL>\r\n";
        QTest::newRow("an empty first line still gives an item")
            << text << 4 << 5 << 4 << 5 << "<OL>\r\n<LI>\r\n<LI>two\r\n</OL>\r\n";
        QTest::newRow("the last line, without a break") << text << 9 << 4 << 9 << 4 << "<OL>\r\n<LI>rest\r\n</OL>\r\n";
        // Even an empty document gives one empty item.
        QTest::newRow("empty document") << "" << 0 << 0 << 0 << 0 << "<OL>\r\n<LI>\r\n</OL>\r\n";
    }
    void listLines() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, spanStart);
        QFETCH(int, spanLength);
        QFETCH(QString, list);
        const htmlwiz::LineSpan span = htmlwiz::wholeLines(text, start, length);
        QCOMPARE(span.start, spanStart);
        QCOMPARE(span.length, spanLength);
        // buildList appends CRLF after the end tag.
        QCOMPARE(htmlwiz::buildList({"<OL>\r\n", "</OL>"}, span.lines), list);
    }

    void listDialog() {
        TFormList dialog;
        dialog.show();
        // Radio1, which gives the ordered list, is preselected; the type box offers five entries
        // with none chosen.
        QVERIFY(dialog.Radio1->isChecked());
        QCOMPARE(dialog.Cancelled, 1);
        QCOMPARE(dialog.ComboType->count(), 5);
        QCOMPARE(dialog.ComboType->currentIndex(), -1);
        dialog.EditStart->setText("5");
        // Radio2 clears the start box, disables it and paints it in the disabled colour. Returning
        // to Radio1 enables it again with the text still cleared.
        dialog.Radio2->click();
        QCOMPARE(dialog.EditStart->text(), "");
        QVERIFY(!dialog.EditStart->isEnabled());
        QCOMPARE(dialog.EditStart->palette().color(QPalette::Base), wizard::WizardFrame::kDisabledColor);
        QCOMPARE(dialog.ComboType->itemText(2), "square");
        dialog.Radio1->click();
        QVERIFY(dialog.EditStart->isEnabled());
        QCOMPARE(dialog.EditStart->palette().color(QPalette::Base), wizard::WizardFrame::kEnabledColor);
        QCOMPARE(dialog.EditStart->text(), "");
        dialog.EditStart->setText("5");
        dialog.ComboType->setCurrentText("i");
        // OK fills the start and end tag fields following the same rules as buildListTags.
        dialog.Button1->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Cancelled, 0);
        QCOMPARE(dialog.ListStartTag, "<OL start=\"5\" type=\"i\">\r\n");
        QCOMPARE(dialog.ListEndTag, "</OL>");
    }

    void anchorDialog() {
        TFormAnchor dialog;
        dialog.show();
        // The name box has focus on show, and OK with both boxes empty still counts as confirmed.
        QCOMPARE(dialog.focusWidget(), dialog.EditName);
        dialog.Button1->click();
        QCOMPARE(dialog.Cancelled, 0);
        QCOMPARE(dialog.AnchorName, "");
        QCOMPARE(dialog.AnchorText, "");
        dialog.show(); // shown again: cleared, not confirmed
        QCOMPARE(dialog.Cancelled, 1);
        // Escape closes the dialog as a cancel, even with a name typed.
        dialog.EditName->setText("top");
        QTest::keyClick(dialog.EditName, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Cancelled, 1);
        // The anchor tag holds the name, then the text, and ends with CRLF.
        QCOMPARE(htmlwiz::buildAnchor("top", "Top"), "<A name=\"top\">Top</A>\r\n");
    }
};

OLV_TEST_MAIN(TestSmallDialogs)
#include "tst_small_dialogs.moc"
