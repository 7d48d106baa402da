/*
 * Drives the hyperlink, e-mail link, image and meta tag wizards through their widgets and compares
 * what reaches a RecordingEditor, whose calls list holds each editor call with its arguments in
 * order. ScriptedUi is told beforehand which message or dialog a step should raise, so each
 * expectation is queued before the click that raises it. RecordingEditor's answerImage queues
 * image picker results the same way, and they are used in the order queued. toLastPage walks a
 * shown wizard forward, and most Finish checks happen from there. The launcher cases open each
 * wizard through the command registry instead and answer it with a scripted dialog callback.
 */
#include "htmlwiz/EmailWiz.h"
#include "htmlwiz/ImgWiz.h"
#include "htmlwiz/Launchers.h"
#include "htmlwiz/LinkWiz.h"
#include "htmlwiz/MetaWiz.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

using testsupport::RecordingEditor;
using testsupport::ScriptedUi;
using Call = RecordingEditor::Call;

namespace {

// Shows the wizard and turns to its last page.
void toLastPage(wizard::WizardFrame& w) {
    // The wizard is shown first, then Next is clicked until it is disabled; the page where that
    // happens is treated as the last page.
    w.show();
    while (w.NextB->isEnabled())
        w.NextB->click();
}

// Picker results, in the order relative path, full path, then two size strings. The tests show the
// relative path filling the image box and the src, the full path going to CopyFileW, the third
// string (31) reaching the height box and the fourth (88) the width box.
const imagepicker::Results kLogo{"images/logo.gif", "/site/images/logo.gif", "31", "88"};
// A cancelled pick has empty paths but the same sizes. The e-mail case shows it empties the image
// box while the height box still reads 31.
const imagepicker::Results kCancelledPick{"", "", "31", "88"};

} // namespace

// The hyperlink, e-mail link, image and meta tag wizards as the author
// drives them.
class TestWizards : public QObject {
    Q_OBJECT

private slots:
    // What each link kind lets the author fill in on the last page.
    void linkBoxes_data() {
        // Each row names a link-kind radio button by object name. It then gives whether the anchor
        // box, the URL list with its Browse button, and the frame box should be enabled after that
        // button is clicked.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("anchor");
        QTest::addColumn<bool>("url");
        QTest::addColumn<bool>("frame");
        QTest::newRow("same page") << "RadioAnchor" << true << false << false;
        QTest::newRow("anchor in another page") << "RadioAnchor2" << true << true << false;
        QTest::newRow("anchor in another frame") << "RadioAnchor3" << true << true << true;
        QTest::newRow("another page") << "RadioPage" << false << true << false;
        QTest::newRow("page in another frame") << "RadioPage2" << false << true << true;
    }
    void linkBoxes() {
        QFETCH(QString, kind);
        QFETCH(bool, anchor);
        QFETCH(bool, url);
        QFETCH(bool, frame);
        RecordingEditor editor;
        TFormLinkWiz w(editor);
        w.show();
        // The width box opens only once the button appearance is chosen.
        QVERIFY(!w.EditWidth->isEnabled());
        w.RadioButton->click();
        QVERIFY(w.EditWidth->isEnabled());
        w.findChild<QRadioButton*>(kind)->click();
        QCOMPARE(w.EditAnchor->isEnabled(), anchor);
        QCOMPARE(w.ComboURL->isEnabled(), url);
        QCOMPARE(w.ButBrowse->isEnabled(), url);
        QCOMPARE(w.EditFrame->isEnabled(), frame);
        // A closed frame box must also be repainted, with the frame's disabled base colour rather
        // than the enabled one.
        QCOMPARE(w.EditFrame->palette().color(QPalette::Base),
                 frame ? wizard::WizardFrame::kEnabledColor : wizard::WizardFrame::kDisabledColor);
    }

    // No text: the message of the chosen appearance, and the wizard stays
    // on its last page. The URL typed for another kind still reaches the
    // history.
    void linkFinish() {
        RecordingEditor editor;
        // One stored URL, yet the URL list holds ten items, and its edit text starts empty.
        editor.urls = {"http://old.example/"};
        ScriptedUi ui;
        TFormLinkWiz w(editor);
        toLastPage(w);
        QCOMPARE(w.ComboURL->count(), 10);
        QCOMPARE(w.ComboURL->currentText(), "");
        // setChecked changes the appearance without emitting clicked. Finish still reads the
        // button appearance and refuses for lack of face text.
        w.RadioButton->setChecked(true);
        ui.expectPlainMessage("You forgot to supply text for the buttons face");
        w.FinishB->click();
        QVERIFY(w.isVisible());
        // The refusal leaves the wizard on page 3, counted from 0, which is where toLastPage
        // stopped.
        QCOMPARE(w.currentPage(), 3);
        // A refused Finish writes nothing, not even the URL history.
        QVERIFY(editor.calls.isEmpty());

        w.RadioText->click();
        w.RadioPage->click();
        // The URL is typed under the page kind, and then the kind switches to a same-page anchor.
        // The href uses only the anchor, so "top" gives #top, but the typed page.html still goes
        // to AddUrl, before the tag is inserted.
        w.ComboURL->setEditText("page.html");
        w.RadioAnchor->click();
        w.EditAnchor->setText("top");
        w.EditText->setText("Up");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(editor.calls, (QList<Call>{{"AddUrl", {"page.html"}}, {"InsertText", {"<A href=\"#top\">Up</A>"}}}));
    }

    void emailImage() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormEmailWiz w(editor);
        w.show();
        // The wizard opens at this fixed position, compared exactly.
        QCOMPARE(w.pos(), QPoint(316, 187));
        QVERIFY(!w.ButBrowse->isEnabled());
        w.EditTImg->setText("typed.gif"); // kept when the type changes
        w.RadioImg->click();
        QVERIFY(w.ButBrowse->isEnabled());
        QCOMPARE(w.EditTImg->text(), "typed.gif");
        // Browse is kept out of the Tab order.
        QVERIFY(!(w.ButBrowse->focusPolicy() & Qt::TabFocus));

        // A second pick, cancelled, empties the image box and the path.
        editor.answerImage(kLogo).answerImage(kCancelledPick);
        // The first answer is kLogo: its relative path fills the image box and its fourth size
        // string, 88, fills the width box.
        w.ButBrowse->click();
        QCOMPARE(w.EditTImg->text(), "images/logo.gif");
        QCOMPARE(w.EditWidth->text(), "88");
        // The second answer is the cancelled pick: its empty path clears the image box, while its
        // sizes still arrive, so the height reads 31.
        w.ButBrowse->click();
        QCOMPARE(w.EditTImg->text(), "");
        QCOMPARE(w.EditHeight->text(), "31");
        toLastPage(w);
        // With the image type and an empty image box, Finish refuses and the wizard stays open.
        w.RadioImg->setChecked(true);
        ui.expectPlainMessage("You forgot to select an image for the link!");
        w.FinishB->click();
        QVERIFY(w.isVisible());

        // A picked image is offered for copying before the link goes in.
        editor.calls.clear();
        editor.answerImage(kLogo);
        w.ButBrowse->click();
        w.EditEmail->setText("a@b.example");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        // The order is the picker call, CopyFileW with the full path, and then the tag with the
        // relative src, width 88 and height 31.
        QCOMPARE(editor.calls,
                 (QList<Call>{{"ShowImagePicker", {}},
                              {"CopyFileW", {"/site/images/logo.gif"}},
                              {"InsertText", {"<A href=\"mailto:a@b.example\"><IMG src=\"images/logo.gif\" "
                                              "width=\"88\" height=\"31\"></A>"}}}));
    }

    // An image name typed by hand is written and nothing is copied.
    void emailTypedImage() {
        RecordingEditor editor;
        TFormEmailWiz w(editor);
        w.show();
        w.RadioImg->click();
        w.EditTImg->setText("me.gif");
        toLastPage(w);
        // No message is expected: with the image type, an image name typed by hand is enough. The
        // empty address and sizes are written as empty attributes.
        w.FinishB->click();
        QCOMPARE(editor.calls, (QList<Call>{{"InsertText", {"<A href=\"mailto:\"><IMG src=\"me.gif\" width=\"\" "
                                                            "height=\"\"></A>"}}}));
    }

    void imageDefaults() {
        RecordingEditor editor;
        TFormImgWiz w(editor);
        w.show();
        QCOMPARE(w.currentPage(), 0);
        QVERIFY(w.RadioSimple->isChecked());
        QCOMPARE(w.EditBorder->text(), "0");
        // Ten URL items here too, and nine alignments with none chosen.
        QCOMPARE(w.ComboURL->count(), 10);
        QVERIFY(!w.ComboURL->isEnabled() && !w.ButBrowse2->isEnabled());
        QVERIFY(!w.EditFrame->isEnabled());
        QCOMPARE(w.EditFrame->palette().color(QPalette::Base), wizard::WizardFrame::kDisabledColor);
        QCOMPARE(w.ComboAlign->count(), 9);
        QCOMPARE(w.ComboAlign->currentText(), "");
        // Choosing a frame target opens both the URL list and the frame box.
        w.RadioFrame->click();
        QVERIFY(w.ComboURL->isEnabled() && w.EditFrame->isEnabled());
    }

    // The tag goes in, then the picture is offered for copying, then the
    // URL box's text goes to the history, for a simple image too.
    void imageFinish() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormImgWiz w(editor);
        w.show();
        // Three answers, used in order: a pick, a cancelled pick that clears the image box, and a
        // final pick after the refusal.
        editor.answerImage(kLogo).answerImage(kCancelledPick).answerImage(kLogo);
        w.ButBrowse->click();
        w.ButBrowse->click();
        QCOMPARE(w.EditImg->text(), "");
        toLastPage(w);
        ui.expectPlainMessage("You need to enter an image file to insert!");
        w.FinishB->click();
        QVERIFY(w.isVisible());
        w.ButBrowse->click();
        // The URL is typed under the link choice, and then the simple image is chosen again; the
        // expected calls show that the URL still goes to the history.
        w.RadioLink->click();
        w.ComboURL->setEditText("page.html");
        w.RadioSimple->click();
        w.ComboAlign->setEditText("center");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        // mid(3) skips the three picker calls. Here the tag is inserted before CopyFileW, the
        // reverse of the e-mail wizard's order, and AddUrl comes last.
        QCOMPARE(editor.calls.mid(3),
                 (QList<Call>{{"InsertText", {"<IMG src=\"images/logo.gif\" width=\"88\" height=\"31\" border=\"0\" "
                                              "align=\"center\">"}},
                              {"CopyFileW", {"/site/images/logo.gif"}},
                              {"AddUrl", {"page.html"}}}));
    }

    void meta_data() {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QList<Call>>("calls");
        // Each row lists the check boxes to click, in order, and the calls expected. A box clicked
        // twice ends unticked.
        QTest::newRow("nothing checked: the page is left alone") << QStringList{} << QList<Call>{};
        QTest::newRow("typed, then unchecked: not written") << QStringList{"CheckKey", "CheckKey"} << QList<Call>{};
        // Refresh is written before Description even though it is ticked after it. Delay and URL
        // are joined with a comma, the memo's newline becomes CRLF inside content, and both lines
        // go in with one call before the title.
        QTest::newRow("description and refresh, in their order")
            << QStringList{"CheckDesc", "CheckDelay"}
            << QList<Call>{{"InsertBeforeTitle",
                            {"<META http-equiv=\"Refresh\" content=\"5,next.html\">\r\n"
                             "<META name=\"Description\" content=\"Tea\r\nand cakes\">\r\n"}}};
    }
    void meta() {
        QFETCH(QStringList, checked);
        QFETCH(QList<Call>, calls);
        RecordingEditor editor;
        TFormMetaWiz w(editor);
        w.show();
        // The boxes are ticked before any text is typed, so the key text "tea" is present yet not
        // written when CheckKey ends unticked.
        for (const QString& name : checked)
            w.findChild<QCheckBox*>(name)->click();
        w.EditKey->setText("tea");
        w.EditDelay->setText("5");
        w.EditURL->setText("next.html");
        w.MemoDesc->setPlainText("Tea\nand cakes");
        toLastPage(w);
        // Finish closes the wizard even when nothing is ticked.
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(editor.calls, calls);
    }

    // The toolbar opens each wizard; cancelled, it writes nothing.
    void launchers_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("wizard");
        // Each row pairs a registry handler name with the object name of the wizard it should
        // open.
        QTest::newRow("HB11") << "HB11Click" << "FormImgWiz";
        QTest::newRow("HB12") << "HB12Click" << "FormLinkWiz";
        QTest::newRow("HB14") << "HB14Click" << "FormEmailWiz";
        QTest::newRow("HB15") << "HB15Click" << "FormFrameWiz";
        QTest::newRow("HB16") << "HB16Click" << "FormTableWiz";
        QTest::newRow("HB17") << "HB17Click" << "FormWiz";
        QTest::newRow("HB18") << "HB18Click" << "FormMetaWiz";
    }
    void launchers() {
        QFETCH(QString, handler);
        QFETCH(QString, wizard);
        commands::Registry registry;
        htmlwiz::registerLaunchers(registry);
        RecordingEditor editor;
        ScriptedUi ui;
        // The callback runs when the named dialog appears. It checks the opening state, cancels,
        // and returns the dialog's result, which the launcher receives as the dialog's outcome.
        ui.expectDialog(
            [](QDialog& d) {
                auto& w = dynamic_cast<wizard::WizardFrame&>(d);
                // failRunningTest is used because QVERIFY returns from the enclosing function and
                // cannot be used in a lambda returning int. A first page has Back and Finish
                // disabled.
                if (w.currentPage() != 0 || w.BackB->isEnabled() || w.FinishB->isEnabled())
                    testsupport::failRunningTest("not opened on its first page");
                w.CancelB->click();
                return d.result();
            },
            wizard);
        commands::Context c(editor);
        // find's result is used without a check, so every handler in the table must be registered
        // by registerLaunchers.
        registry.find(handler)->launcher(c);
        // This confirms that the expected dialog was actually opened.
        QVERIFY(ui.allAnswered());
        QVERIFY(editor.calls.isEmpty());
    }
};

OLV_TEST_MAIN(TestWizards)
#include "tst_wizards.moc"
