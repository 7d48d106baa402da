/*
 * Checks the Frames Wizard at three levels. First, buildFrameSet turns FrameSetAnswers into
 * FRAMESET markup, which is compared as whole strings. Second, the outerPercent and innerPercent
 * helpers turn pixel sizes into split percentages. Third, the TFormFrameWiz window is driven by
 * QTest mouse events on its FrameDesigner widgets. The window tests show the wizard first and pick
 * rows or columns, then click or drag in the visible designer and read back captions, box states
 * or answers(). Finishing the wizard hands the generated text to a RecordingEditor, and the test
 * then inspects the calls it recorded.
 */
#include "htmlwiz/FrameWiz.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/Suites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using htmlwiz::FrameSetAnswers;
using testsupport::RecordingEditor;
using Call = RecordingEditor::Call;

// Registers FrameSetAnswers with Qt's meta-type system so that QTest::addColumn and QFETCH can
// carry it as a data column.
Q_DECLARE_METATYPE(FrameSetAnswers)

namespace {

// The tail of every expected frame set that keeps the default no-frames text: the NOFRAMES block,
// then the close of the outer FRAMESET, all with CRLF line ends.
const QString kNoFrames = "<NOFRAMES>\r\n    Sorry, your browser does not support frames.\r\n</NOFRAMES>\r\n</FRAMESET>\r\n";
// The end of a FRAME tag with default settings. Frames get frameborder="1", while the set itself
// gets frameborder="yes".
const QString kFrame = " frameborder=\"1\" scrolling=\"auto\">\r\n";

// Answers whose four frames are named f1 to f4, with sources p1.html to p4.html. The expected text
// then shows which frame slot lands where in the markup.
FrameSetAnswers named() {
    FrameSetAnswers a;
    for (size_t k = 0; k < 4; ++k)
        a.frames[k] = {QStringLiteral("f%1").arg(k + 1), QStringLiteral("p%1.html").arg(k + 1)};
    return a;
}

// Drags a bar of the designer by its middle to a point.
void drag(htmlwiz::FrameDesigner& d, int bar, QPoint to) {
    // The press happens at the bar's centre, so a caller that wants an edge at a given coordinate
    // adds the centre's offset from the top-left itself.
    const QPoint from = d.barRect(bar).center();
    QTest::mousePress(&d, Qt::LeftButton, {}, from);
    QTest::mouseMove(&d, to);
    QTest::mouseRelease(&d, Qt::LeftButton, {}, to);
}

// Clicks the centre of a frame or part rectangle: on an unsplit frame this splits it, on a part it
// joins the part back.
void click(htmlwiz::FrameDesigner& d, const QRect& where) {
    QTest::mouseClick(&d, Qt::LeftButton, {}, where.center());
}

} // namespace

// The frame sets that the Frames Wizard designs.
class TestFramesWizard : public QObject {
    Q_OBJECT

private slots:
    void frameSet_data() {
        QTest::addColumn<FrameSetAnswers>("answers");
        QTest::addColumn<QString>("text");
        // Untouched answers: two rows at 50%, empty names and sources, and frameborder="yes" on
        // the set.
        QTest::newRow("defaults") << FrameSetAnswers{}
                                  << "<FRAMESET rows=\"50%,50%\" frameborder=\"yes\">\r\n"
                                     "    <FRAME name=\"\" src=\"\"" + kFrame + "    <FRAME name=\"\" src=\"\"" + kFrame + kNoFrames;
        // Outer percent 75 gives rows 75%,25%. Splitting the first frame nests a cols set at
        // first.percent 30, giving 30%,70%. The split's two parts take f1 and f2, so the whole
        // bottom frame is f3.
        FrameSetAnswers topSplit = named();
        topSplit.first.split = true;
        topSplit.percent = 75;
        topSplit.first.percent = 30;
        QTest::newRow("top split: the bottom frame is the third")
            << topSplit
            << "<FRAMESET rows=\"75%,25%\" frameborder=\"yes\">\r\n"
               "    <FRAMESET cols=\"30%,70%\" frameborder=\"yes\">\r\n"
               "        <FRAME name=\"f1\" src=\"p1.html\"" + kFrame + "        <FRAME name=\"f2\" src=\"p2.html\"" + kFrame
                   + "    </FRAMESET>\r\n"
                     "    <FRAME name=\"f3\" src=\"p3.html\"" + kFrame + kNoFrames;
        // vertical turns the outer set into columns and the split inside it into rows. With the
        // right half split, f1 stays whole on the left while f2 and f3 stack on the right.
        // Percents left at their default give 50%,50% twice.
        FrameSetAnswers rightSplit = named();
        rightSplit.vertical = true;
        rightSplit.second.split = true;
        QTest::newRow("columns, right split: frames 2 and 3 in rows")
            << rightSplit
            << "<FRAMESET cols=\"50%,50%\" frameborder=\"yes\">\r\n"
               "    <FRAME name=\"f1\" src=\"p1.html\"" + kFrame
                   + "    <FRAMESET rows=\"50%,50%\" frameborder=\"yes\">\r\n"
                     "        <FRAME name=\"f2\" src=\"p2.html\"" + kFrame + "        <FRAME name=\"f3\" src=\"p3.html\"" + kFrame
                   + "    </FRAMESET>\r\n" + kNoFrames;
        // frameBorders off removes frameborder from the set and writes frameborder="0" on each
        // frame. An explicitly empty marginWidth still appears as marginwidth="", unlike the
        // defaults row. resizable off adds a bare noresize, and the noFrames text replaces the
        // default message.
        FrameSetAnswers attributes;
        attributes.frameBorders = false;
        attributes.spacing = "4";
        attributes.marginWidth = "";
        attributes.marginHeight = "2";
        attributes.resizable = false;
        attributes.scrolling = "no";
        attributes.noFrames = "Old browser";
        QTest::newRow("no borders: frameborder 0 on the frames, none on the set")
            << attributes
            << "<FRAMESET rows=\"50%,50%\" framespacing=\"4\">\r\n"
               "    <FRAME name=\"\" src=\"\" marginwidth=\"\" marginheight=\"2\" frameborder=\"0\" noresize scrolling=\"no\">\r\n"
               "    <FRAME name=\"\" src=\"\" marginwidth=\"\" marginheight=\"2\" frameborder=\"0\" noresize scrolling=\"no\">\r\n"
               "<NOFRAMES>\r\n    Old browser\r\n</NOFRAMES>\r\n</FRAMESET>\r\n";
        // Pins the attribute order: the set gets rows, border, frameborder, framespacing.
        // bordercolor goes on each frame right after src, not on the set.
        FrameSetAnswers order;
        order.border = "3";
        order.spacing = "1";
        order.borderColor = "#FF0000";
        QTest::newRow("attribute order")
            << order
            << "<FRAMESET rows=\"50%,50%\" border=\"3\" frameborder=\"yes\" framespacing=\"1\">\r\n"
               "    <FRAME name=\"\" src=\"\" bordercolor=\"#FF0000\"" + kFrame + "    <FRAME name=\"\" src=\"\" bordercolor=\"#FF0000\""
                   + kFrame + kNoFrames;
    }
    void frameSet() {
        QFETCH(FrameSetAnswers, answers);
        QFETCH(QString, text);
        // An exact comparison, so indentation and CRLF line ends matter as much as the attributes.
        QCOMPARE(htmlwiz::buildFrameSet(answers), text);
    }

    // The pixel sizes other tests rely on: 152 and 53 pixels are the two row drags in dragTheBar,
    // and innerPercent(61) gives the 30 that innerBar reads back.
    void percentages() {
        QCOMPARE(htmlwiz::outerPercent(102), 50);
        QCOMPARE(htmlwiz::outerPercent(152), 75);
        QCOMPARE(htmlwiz::outerPercent(53), 25);
        QCOMPARE(htmlwiz::innerPercent(100), 50);
        QCOMPARE(htmlwiz::innerPercent(61), 30);
    }

    // Dragging the bar sets the split. The bar between rows keeps 10
    // pixels of each frame, the bar between columns 5.
    void dragTheBar_data() {
        QTest::addColumn<bool>("columns");
        QTest::addColumn<int>("to"); // the frame's new edge, along the split
        QTest::addColumn<QString>("split");
        // 1 + 152 places the new edge so that the first frame is 152 pixels, which outerPercent
        // maps to 75.
        QTest::newRow("rows, 152 pixels") << false << 1 + 152 << "rows=\"75%,25%\"";
        QTest::newRow("rows, 53 pixels") << false << 1 + 53 << "rows=\"25%,75%\"";
        // Targets far outside the designer are clamped to the minimum frame size, so the split
        // never reaches 0% or 100%.
        QTest::newRow("rows, far above: 10 pixels stay") << false << -400 << "rows=\"4%,96%\"";
        QTest::newRow("rows, far below: 10 pixels stay") << false << 400 << "rows=\"96%,4%\"";
        QTest::newRow("columns, 152 pixels") << true << 1 + 152 << "cols=\"75%,25%\"";
        QTest::newRow("columns, fully left: 5 pixels stay") << true << -400 << "cols=\"1%,99%\"";
        QTest::newRow("columns, fully right: 5 pixels stay") << true << 400 << "cols=\"98%,2%\"";
    }
    void dragTheBar() {
        QFETCH(bool, columns);
        QFETCH(int, to);
        QFETCH(QString, split);
        RecordingEditor editor;
        TFormFrameWiz w(editor);
        w.show();
        // RadioV switches to the vertical designer MainPV; without the click, the horizontal
        // MainPH is the visible one.
        if (columns)
            QTest::mouseClick(w.findChild<QRadioButton*>("RadioV"), Qt::LeftButton);
        auto* designer = w.findChild<htmlwiz::FrameDesigner*>(columns ? "MainPV" : "MainPH");
        QVERIFY(designer->isVisible());
        const QRect bar = designer->barRect(0);
        // drag presses at the bar's centre, so adding this offset to the target lands the bar's
        // top or left edge on `to`. Only the coordinate along the split changes.
        const QPoint held = bar.center() - bar.topLeft(); // where on the bar it is taken
        drag(*designer, 0, columns ? QPoint(to + held.x(), bar.center().y()) : QPoint(bar.center().x(), to + held.y()));
        // Steps through pages until Next disables, so the row does not depend on the page count;
        // Finish then writes the frame set.
        while (w.NextB->isEnabled())
            w.NextB->click();
        w.FinishB->click();
        // Exactly one editor call is expected; on a mismatch the whole generated text is printed.
        QCOMPARE(editor.calls.size(), 1);
        QVERIFY2(editor.calls[0].arguments[0].startsWith("<FRAMESET " + split), qPrintable(editor.calls[0].arguments[0]));
    }

    // A click splits a frame; frames are numbered in reading order and the
    // boxes of frames that do not exist are off, their text kept.
    void splitAndNumber() {
        RecordingEditor editor;
        TFormFrameWiz w(editor);
        w.show();
        htmlwiz::FrameDesigner& d = *w.MainPH;
        // Before any split only two frames exist, so the third and fourth boxes are disabled.
        QVERIFY(!w.EditName[2]->isEnabled() && !w.EditName[3]->isEnabled());
        click(d, d.frameRect(0));
        QVERIFY(d.isSplit(0));
        // A split frame has no caption of its own. Its second part becomes Frame #2, and the
        // former second frame is renumbered Frame #3.
        QCOMPARE(d.captionAt(0), "");
        QCOMPARE(d.captionAt(0, 1), "Frame #2");
        QCOMPARE(d.captionAt(1), "Frame #3");
        QVERIFY(w.EditName[2]->isEnabled() && !w.EditName[3]->isEnabled());
        // The box of the still-missing fourth frame is painted in the wizard's disabled colour.
        QCOMPARE(w.EditName[3]->palette().color(QPalette::Base), wizard::WizardFrame::kDisabledColor);
        click(d, d.frameRect(1));
        QCOMPARE(d.captionAt(1, 1), "Frame #4");
        QVERIFY(w.EditSrc[3]->isEnabled() && w.ButSrc[3]->isEnabled());
        // Typed before the part is joined, to show that the text survives the box being disabled.
        w.EditName[3]->setText("fourth");
        click(d, d.partRect(1, 1)); // a part joins its frame again
        QVERIFY(!d.isSplit(1));
        QVERIFY(!w.EditName[3]->isEnabled());
        QCOMPARE(w.EditName[3]->text(), "fourth");

        // The vertical designer has splits of its own; the horizontal one's
        // come back.
        w.RadioV->click();
        QVERIFY(w.MainPV->isVisible() && !w.MainPH->isVisible());
        QVERIFY(!w.EditName[2]->isEnabled());
        w.RadioH->click();
        QVERIFY(d.isSplit(0));
        QVERIFY(w.EditName[2]->isEnabled());

        // Four Next clicks reach the last page here. The output names the third frame and omits
        // the fourth, whose text was kept but whose frame no longer exists.
        w.EditName[2]->setText("third");
        for (int i = 0; i < 4; ++i)
            w.NextB->click();
        w.FinishB->click();
        const QString text = editor.calls.value(0).arguments.value(0);
        QVERIFY2(text.contains("    <FRAME name=\"third\"") && !text.contains("fourth"), qPrintable(text));
        QCOMPARE(editor.calls.value(0).operation, "InsertFrame");
    }

    // In columns mode, splitting the first frame adds bar 1 between its two rows. Dragging that
    // bar so the upper part is 61 pixels must show in answers() as a first-side split at
    // innerPercent(61), which is 30.
    void innerBar() {
        RecordingEditor editor;
        TFormFrameWiz w(editor);
        w.show();
        w.RadioV->click();
        htmlwiz::FrameDesigner& d = *w.MainPV;
        click(d, d.frameRect(0));
        const QRect bar = d.barRect(1);
        drag(d, 1, QPoint(bar.center().x(), 1 + 61 + (bar.center().y() - bar.top())));
        QCOMPARE(d.firstPartPixels(0), 61);
        const htmlwiz::FrameSetAnswers a = w.answers();
        QVERIFY(a.vertical && a.first.split && !a.second.split);
        QCOMPARE(a.first.percent, 30);
    }

    // Frame borders off takes border width and colour with it.
    void borderChecks() {
        RecordingEditor editor;
        TFormFrameWiz w(editor);
        w.show();
        // Defaults: frame borders and resizing on, scrolling auto.
        QVERIFY(w.CheckFBorder->isChecked() && w.CheckResize->isChecked());
        QCOMPARE(w.ComboScroll->currentText(), "auto");
        w.CheckBorder->click();
        QVERIFY(w.EditBorder->isEnabled());
        w.CheckBorderC->click();
        // Queues an empty reply for the next colour request. The dialog treats it as cancelled and
        // empties the colour box, even though the box held #00FF00.
        editor.answerColor("");
        w.EditColor->setText("#00FF00");
        w.ButColor->click(); // cancelled: the box is emptied
        QCOMPARE(w.EditColor->text(), "");
        // Turning frame borders off unchecks and disables both dependent checks and their inputs.
        w.CheckFBorder->click();
        QVERIFY(!w.CheckBorder->isChecked() && !w.CheckBorder->isEnabled());
        QVERIFY(!w.CheckBorderC->isChecked() && !w.CheckBorderC->isEnabled());
        QVERIFY(!w.EditBorder->isEnabled() && !w.ButColor->isEnabled());
        const htmlwiz::FrameSetAnswers a = w.answers();
        // The answers then carry no frame borders and no border width or colour at all.
        QVERIFY(!a.frameBorders && !a.border && !a.borderColor);
    }
};

OLV_TEST_MAIN(TestFramesWizard)
#include "tst_frames_wizard.moc"
