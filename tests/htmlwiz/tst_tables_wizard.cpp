/*
 * Tests the tables wizard at three levels: the builder buildTable, which turns TableAnswers into
 * CRLF-separated HTML; tableSizeAt, which maps a pointer position to a table size; and the
 * TFormTableWiz form, driven by mouse and button events. A RecordingEditor stands in for the
 * editor and records each call the form makes. ScriptedUi answers dialogs and messages in the
 * order they are queued, so each expectDialog or expectPlainMessage must come before the click
 * that opens it. The row and cell attribute dialogs are also driven directly, to check their
 * Cancelled flag and the tag they build.
 */
#include "htmlwiz/RowCellAtt.h"
#include "htmlwiz/TableWiz.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using htmlwiz::TableAnswers;
using testsupport::RecordingEditor;
using testsupport::ScriptedUi;
using Call = RecordingEditor::Call;

Q_DECLARE_METATYPE(TableAnswers)

namespace {

// Joins the lines with CRLF and ends with one more CRLF, so {"<TABLE>", "</TABLE>"} gives
// "<TABLE>\r\n</TABLE>\r\n", the ending that every expected table text has.
QString lines(const QStringList& text) {
    return text.join("\r\n") + "\r\n";
}

// Answers the row or cell dialog: checks the named pairs, then Apply or Cancel.
std::function<int(QDialog&)> attributes(QStringList checks, bool apply = true) {
    // The list and flag are captured by value because the lambda runs later, when the form opens
    // the dialog; the reference dynamic_cast throws std::bad_cast if that dialog is not a
    // RowCellDialog.
    return [checks, apply](QDialog& d) {
        auto& dialog = dynamic_cast<htmlwiz::RowCellDialog&>(d);
        for (const QString& name : checks)
            dialog.check(qPrintable(name))->click();
        (apply ? dialog.Button1 : dialog.Button2)->click();
        return d.result();
    };
}

// Takes the column before the row, the reverse of model index order; the current index is set
// first so the view holds the target cell.
void doubleClick(QTableView* grid, int column, int row) {
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    // QTRY_VERIFY retries until the cell's rectangle lies inside the viewport, and on timeout it
    // fails and returns, so the clicks below are never sent to an unlaid-out grid.
    QTRY_VERIFY(grid->viewport()->rect().contains(grid->visualRect(index))); // laid out
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// Presses Next until it disables, which reaches the last page, then Finish; if Next never disables
// this loops forever.
void finishTables(wizard::WizardFrame& w) {
    while (w.NextB->isEnabled())
        w.NextB->click();
    w.FinishB->click();
}

} // namespace

// The tables that the Tables Wizard designs.
class TestTablesWizard : public QObject {
    Q_OBJECT

private slots:
    // In the stored row, rowTags is keyed by row 1 and replaces the second <TR>, while cellTags
    // {1, 0} replaces the second cell of the first row, so the cell key is column then row; stored
    // tags carry their own indent and CRLF, and attributes keep their list order, with an empty
    // value written as border="".
    void table_data() {
        QTest::addColumn<TableAnswers>("answers");
        QTest::addColumn<QString>("text");
        QTest::newRow("never changed: one cell")
            << TableAnswers{} << lines({"<TABLE>", "    <TR>", "    <TD>", "    </TD>", "    </TR>", "</TABLE>"});
        TableAnswers two;
        two.columns = 2;
        QTest::newRow("two columns, one row")
            << two << lines({"<TABLE>", "    <TR>", "    <TD>", "    </TD>", "    <TD>", "    </TD>", "    </TR>", "</TABLE>"});
        TableAnswers stored;
        stored.columns = 2;
        stored.rows = 2;
        stored.attributes = {{"border", ""}, {"width", "100%"}};
        stored.caption = "Prices";
        stored.rowTags[1] = "    <TR align=\"center\">\r\n";
        stored.cellTags[{1, 0}] = "    <TD colspan=\"2\">\r\n";
        QTest::newRow("attributes, caption and stored tags")
            << stored
            << lines({"<TABLE border=\"\" width=\"100%\">", "<CAPTION>Prices</CAPTION>", "    <TR>", "    <TD>",
                      "    </TD>", "    <TD colspan=\"2\">", "    </TD>", "    </TR>", "    <TR align=\"center\">",
                      "    <TD>", "    </TD>", "    <TD>", "    </TD>", "    </TR>", "</TABLE>"});
    }
    // The expected text must match exactly, including indentation and line endings.
    void table() {
        QFETCH(TableAnswers, answers);
        QFETCH(QString, text);
        QCOMPARE(htmlwiz::buildTable(answers), text);
    }

    // Size width is columns and height is rows: (59, 29) stays 1 by 1 and (60, 30) already gives 2
    // by 2, negative positions give 1 by 1, and (3000, 2000) gives 100 columns by 133 rows.
    void sizeFromThePointer_data() {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("size");
        QTest::newRow("left of 60, above 30") << QPoint(59, 29) << QSize(1, 1);
        QTest::newRow("60, 30") << QPoint(60, 30) << QSize(2, 2);
        QTest::newRow("outside, negative") << QPoint(-100, -5) << QSize(1, 1);
        QTest::newRow("far right and below") << QPoint(3000, 2000) << QSize(100, 133);
    }
    void sizeFromThePointer() {
        QFETCH(QPoint, position);
        QFETCH(QSize, size);
        QCOMPARE(htmlwiz::tableSizeAt(position), size);
    }

    // Dragging sizes the table beyond the grid; a click alone changes
    // nothing; the row and cell grids follow.
    void dragAndButtons() {
        // A click at (200, 100) without dragging leaves one column; only the press, move and
        // release sequence resizes Grid1 to 40 by 6, and GridC and GridR take the same counts.
        RecordingEditor editor;
        TFormTableWiz w(editor);
        w.show();
        QTest::mouseClick(w.Grid1, Qt::LeftButton, {}, QPoint(200, 100));
        QCOMPARE(w.Grid1->columns(), 1);
        QTest::mousePress(w.Grid1, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(w.Grid1, QPoint(1200, 100));
        QTest::mouseRelease(w.Grid1, Qt::LeftButton, {}, QPoint(1200, 100));
        QCOMPARE(w.Grid1->columns(), 40);
        QCOMPARE(w.Grid1->rows(), 6);
        QCOMPARE(w.GridC->model()->columnCount(), 40);
        QCOMPARE(w.GridC->model()->rowCount(), 6);
        QCOMPARE(w.GridR->model()->rowCount(), 6);
        // Moving with no button held must not resize, so the drag state ends at release.
        QTest::mouseMove(w.Grid1, QPoint(30, 15)); // no button held
        QCOMPARE(w.Grid1->columns(), 40);

        // With one row and one column, the remove buttons (ButAddC and ButAddR, as their labels
        // show) leave the size unchanged; ButSubC adds a column, and the only editor call is one
        // InsertText with the two-cell table.
        w.Grid1->setSize(1, 1);
        w.ButAddC->click(); // "Column -" at one column
        w.ButAddR->click(); // "Row -" at one row
        QCOMPARE(w.Grid1->columns(), 1);
        QCOMPARE(w.Grid1->rows(), 1);
        w.ButSubC->click(); // "Column +"
        QCOMPARE(w.GridC->model()->columnCount(), 2);
        finishTables(w);
        QCOMPARE(editor.calls, (QList<Call>{{"InsertText", {lines({"<TABLE>", "    <TR>", "    <TD>", "    </TD>", "    <TD>",
                                                                   "    </TD>", "    </TR>", "</TABLE>"})}}}));
    }

    // A row's stored tag, its right-click text, and its return after the
    // table shrinks and grows again.
    void storedTags() {
        // Button1 adds a row and ButSubC adds a column, giving two by two; the two Next clicks
        // reach the page with the row and cell grids.
        RecordingEditor editor;
        ScriptedUi ui;
        TFormTableWiz w(editor);
        w.show();
        w.Button1->click();
        w.ButSubC->click(); // two by two
        w.NextB->click();
        w.NextB->click();
        ui.expectDialog(attributes({"CheckAlign"}), "FormRowAtt");
        doubleClick(w.GridR, 0, 1);
        // The queued answers apply to the next actions in order: the right-click lands on row 0,
        // but the message shows row 1's tag because a right-click leaves the current row
        // unchanged.
        ui.expectPlainMessage("Current row settings:\n\n    <TR align=\"center\">\r\n");
        QTest::mouseClick(w.GridR->viewport(), Qt::RightButton, {}, w.GridR->visualRect(w.GridR->model()->index(0, 0)).center());
        QCOMPARE(w.GridR->currentIndex().row(), 1); // the right-click chose nothing
        // Cancelling the row dialog leaves the centred tag in place, as the final text shows.
        ui.expectDialog(attributes({"CheckVAlign"}, false), "FormRowAtt"); // cancelled: kept
        doubleClick(w.GridR, 0, 1);
        // The cell dialog for column 1, row 1 applies colspan with an empty box, which is written
        // as colspan="".
        ui.expectDialog(attributes({"CheckColSpan"}), "FormCellAtt");
        doubleClick(w.GridC, 1, 1);
        // A cell with no stored tag shows a bare <TD> with no indentation or CRLF.
        ui.expectPlainMessage("Current cell settings:\n\n<TD>");
        w.GridC->setCurrentIndex(w.GridC->model()->index(0, 0));
        QTest::mouseClick(w.GridC->viewport(), Qt::RightButton, {}, QPoint(2, 2));
        QVERIFY(ui.allAnswered());

        // Shrinking to one row drops row 1 from the output but keeps its stored tags; adding the
        // row back restores both the centred <TR> and the colspan cell.
        w.ButAddR->click(); // one row: the stored tags are not written ...
        QVERIFY(!htmlwiz::buildTable(w.answers()).contains("center"));
        w.Button1->click(); // ... until the row is back
        finishTables(w);
        QCOMPARE(editor.calls.value(0).arguments.value(0),
                 lines({"<TABLE>", "    <TR>", "    <TD>", "    </TD>", "    <TD>", "    </TD>", "    </TR>",
                        "    <TR align=\"center\">", "    <TD>", "    </TD>", "    <TD colspan=\"\">", "    </TD>", "    </TR>",
                        "</TABLE>"}));
    }

    // The alignment combo stays disabled until its checkbox is ticked, and ticking the border box
    // moves focus to its edit.
    void tableAttributes() {
        RecordingEditor editor;
        TFormTableWiz w(editor);
        w.show();
        QVERIFY(!w.findChild<QComboBox*>("ComboAlignT")->isEnabled());
        w.check("CheckAlignT")->click();
        w.findChild<QComboBox*>("ComboAlignT")->setCurrentText("right");
        w.check("CheckBorderT")->click();
        QCOMPARE(w.focusWidget(), w.findChild<QLineEdit*>("EditBorderT"));
        w.check("CheckBGT")->click();
        // The first queued image answer is used by the first pick: its second path is copied with
        // CopyFileW and its first fills EditBGT; the all-empty answer is kept for the cancelled
        // pick below.
        editor.answerImage({"images/bg.gif", "/site/images/bg.gif", "", ""}).answerImage({"", "", "", ""});
        w.findChild<QPushButton*>("ButBGT")->click();
        QCOMPARE(w.findChild<QLineEdit*>("EditBGT")->text(), "images/bg.gif");
        w.check("CheckBGTColor")->click();
        editor.answerColor("#FFCC00");
        w.findChild<QPushButton*>("ButBGTColor")->click();
        w.check("CheckTHeight")->click();
        w.findChild<QLineEdit*>("EditTHeight")->setText("40");
        // Unticking the height box drops its attribute even though its edit still holds "40".
        w.check("CheckTHeight")->click(); // off again: its text is not written
        w.CheckCaption->click();
        w.EditCaption->setText("Prices");
        QCOMPARE(editor.calls, (QList<Call>{{"ShowImagePicker", {}}, {"CopyFileW", {"/site/images/bg.gif"}}, {"PickColor", {}}}));
        // Only the first two lines are compared, which shows the attribute order align,
        // background, bgcolor, border, with an empty border box written as border="".
        QCOMPARE(htmlwiz::buildTable(w.answers()).section("\r\n", 0, 1),
                 "<TABLE align=\"right\" background=\"images/bg.gif\" bgcolor=\"#FFCC00\" border=\"\">\r\n"
                 "<CAPTION>Prices</CAPTION>");
        editor.calls.clear();
        // A pick with an empty answer clears the edit and makes no CopyFileW call.
        w.findChild<QPushButton*>("ButBGT")->click(); // cancelled: emptied, nothing copied
        QCOMPARE(w.findChild<QLineEdit*>("EditBGT")->text(), "");
        QCOMPARE(editor.calls, (QList<Call>{{"ShowImagePicker", {}}}));
    }

    // Cancelled is 1 after show and 0 once Button1 applies; applying with nothing ticked gives a
    // bare indented <TD> with CRLF, and showing again clears CellTag.
    void rowAndCellDialogs() {
        RecordingEditor editor;
        TFormCellAtt cell(editor);
        cell.show();
        QCOMPARE(cell.Cancelled, 1);
        cell.Button1->click();
        QCOMPARE(cell.Cancelled, 0);
        QCOMPARE(cell.CellTag, "    <TD>\r\n");
        cell.show();
        QCOMPARE(cell.CellTag, "");
        // With all eight boxes ticked, align defaults to center and valign to baseline, and every
        // other box except colspan is written empty.
        for (const char* name : {"CheckAlign", "CheckVAlign", "CheckBG", "CheckColor", "CheckColSpan", "CheckRowSpan",
                                 "CheckWidth", "CheckHeight"})
            cell.check(name)->click();
        cell.findChild<QLineEdit*>("EditColSpan")->setText("2");
        cell.Button1->click();
        QCOMPARE(cell.CellTag, "    <TD align=\"center\" valign=\"baseline\" background=\"\" bgcolor=\"\" colspan=\"2\" "
                               "rowspan=\"\" width=\"\" height=\"\">\r\n");

        // The row dialog has no colspan box, so check returns null; Escape cancels it, which
        // leaves Cancelled at 1 and RowTag empty.
        TFormRowAtt row(editor);
        row.show();
        QVERIFY(!row.check("CheckColSpan"));
        row.check("CheckColor")->click();
        QTest::keyClick(&row, Qt::Key_Escape);
        QCOMPARE(row.Cancelled, 1);
        QCOMPARE(row.RowTag, "");
    }
};

OLV_TEST_MAIN(TestTablesWizard)
#include "tst_tables_wizard.moc"
