/*
 * Checks TFrameForm, the main window, acting as the EditorServices that generators call. The
 * window registers as the EditorServices instance while it lives; a recording fake takes its place
 * while the fake lives. A fresh window is made before each test and deleted after it, and
 * documents are written into one temporary folder shared by all the tests. ScriptedUi answers in
 * turn each message box, colour, file or dialog request that the window makes, and records it for
 * later checks. The tests cover the editing operations with and without an open tab, message and
 * colour dialogs, line breaks, copying a chosen file, and the image picker.
 */
#include "services/EditorServices.h"
#include "frame/ImageForm.h"
#include "frame/MDIFrame.h"
#include "frame/Projects.h"
#include "editor/SyntaxMemo.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include "tests/support/Files.h"

using platform::Ui;
using testsupport::ScriptedUi;

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Collects every name the window's FindFormName hands on, in order.
struct FrameNames : FieldNameReceiver {
    QStringList names;
    void AddFieldName(const QString& name) override { names << name; }
};

} // namespace

// The main window as the generators' services: it edits only an open
// document, shows what the operations report, moves the focus, and asks
// the author through the Ui.
class TestInsertionFrame : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // A QPointer becomes null when the window is deleted, so cleanup can delete it again after
    // installedWhileItLives without a double delete.
    QPointer<TFrameForm> window_;

    // Every test writes into the same temporary folder, so names must not clash, or old files must
    // be removed first.
    QString file(const QString& name) const { return dir_.filePath(name); }

    // Writes the bytes to disk and opens them in a tab, so the window has a document to edit. The
    // write comes first because the tab reads the file.
    void openDocument(const QString& path, const QByteArray& bytes) {
        writeFile(path, bytes);
        QVERIFY(window_->OpenFileInTab(path));
    }

private slots:
    // Each test gets a new window, which installs itself as the EditorServices instance.
    void init() { window_ = new TFrameForm; }
    void cleanup() {
        delete window_;
        ImageForm = nullptr; // was the window's child
    }

    // The window is the instance only while it lives. Once it is deleted nothing is installed, and
    // asking for the instance throws std::logic_error rather than returning null.
    void installedWhileItLives() {
        QCOMPARE(&EditorServices::instance(), static_cast<EditorServices*>(window_.data()));
        delete window_;
        QCOMPARE(EditorServices::installed(), nullptr);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, EditorServices::instance());
    }

    // Generator tests put a recording fake in the window's place for a while.
    void fakeStandsIn() {
        {
            // While the fake exists it is the instance that generators reach, in place of the
            // window.
            testsupport::RecordingEditor fake;
            fake.projectFile = QStringLiteral("/site/site.qpj");
            fake.answerColor(QStringLiteral("#00FF00"));
            // With scriptWritten false the fake's SetScript returns false.
            fake.scriptWritten = false;
            EditorServices& services = EditorServices::instance();
            services.SetStyle(true, QStringLiteral("P {}\r\n"));
            QCOMPARE(services.PickColor(), "#00FF00");
            // The path is made relative to the fake's project folder. UnixPath is not recorded,
            // since it is missing from the expected call list.
            QCOMPARE(services.UnixPath(QStringLiteral("/site/images/a.gif")), "images/a.gif");
            QVERIFY(!services.SetScript(true, false, "other", "", "<A>", "function a(){}\r\n"));
            // Only SetStyle, PickColor and SetScript are recorded, in call order, with every
            // argument turned into text.
            QCOMPARE(fake.calls, (QList<testsupport::RecordingEditor::Call>{
                                     {"SetStyle", {"true", "P {}\r\n"}},
                                     {"PickColor", {}},
                                     {"SetScript", {"true", "false", "other", "", "<A>", "function a(){}\r\n"}}}));
        }
        // When the fake goes out of scope, the window is the instance again.
        QCOMPARE(EditorServices::installed(), static_cast<EditorServices*>(window_.data()));
    }

    // The wizards copy the side picture into a 110 by 265 frame of their own.
    void wizardPicture() {
        // The picture's top-left pixel is fully transparent.
        const QImage picture = window_->WizardPicture().toImage();
        QCOMPARE(picture.size(), QSize(110, 265));
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
    }

    void focus() {
        openDocument(file("focus.html"), "<P>old</P>");
        // Focus checks only hold for the active window, hence the wait before they start.
        QApplication::setActiveWindow(window_);
        QVERIFY(QTest::qWaitForWindowActive(window_));
        window_->Filter1->setFocus();
        QTRY_VERIFY(window_->Filter1->hasFocus());

        // Puts the caret at position 3, between "<P>" and "old", with nothing selected.
        window_->Editor->selectRange(3, 3);
        // InsertStyle writes at the caret but leaves focus where it was, on the filter box.
        window_->InsertStyle(QStringLiteral("B {}"));
        QVERIFY(window_->Filter1->hasFocus());
        // InsertText moves focus to the editor. The caret ends at 3 + 4 + 4 = 11, after "B {}" and
        // "<HR>".
        window_->InsertText(QStringLiteral("<HR>"));
        QVERIFY(window_->Editor->hasFocus());
        QCOMPARE(window_->Editor->text(), "<P>B {}<HR></P>");
        QCOMPARE(window_->Editor->caretPosition(), 11);
        window_->Filter1->setFocus();
        // FocusEditor brings focus back from the filter box.
        window_->FocusEditor();
        QVERIFY(window_->Editor->hasFocus());
    }

    // No tab: the hidden editor holds nothing of the author's; nothing is
    // changed, asked or copied.
    void nothingWithoutDocument() {
        // With no tab open, each call below has to be ignored. No Ui request is expected, so the
        // ScriptedUi stays empty.
        ScriptedUi ui;
        const QString page = QStringLiteral("<P>|</P>");
        // The text is set on the hidden editor directly; afterwards it must be unchanged, and
        // SelectRange must not have selected anything.
        window_->Editor->setText(page);
        FrameNames receiver;
        writeFile(file("logo.gif"), "GIF89a");
        window_->InsertText(QStringLiteral("a"));
        window_->InsertStyle(QStringLiteral("b"));
        window_->SetStyle(true, QStringLiteral("c"));
        window_->InsertFrame(QStringLiteral("d"));
        window_->InsertBeforeTitle(QStringLiteral("e"));
        window_->SetFormFunction(QStringLiteral(" f"), QStringLiteral("g"));
        window_->FindFormName(QStringLiteral("g"), receiver);
        window_->CopyFileW(file("logo.gif"));
        window_->SelectRange(0, 2);
        QCOMPARE(window_->DocumentText(), QString());
        QCOMPARE(window_->Editor->text(), page);
        QCOMPARE(window_->Editor->selectionLength(), 0);
        QVERIFY(ui.asked().isEmpty());
    }

    // What the operations report reaches the author as a warning box; the
    // names the page reader finds reach the receiver.
    void reports() {
        // This page has no head, so SetStyle must fail and show a warning.
        openDocument(file("form.html"),
                     "<FORM name=\"f\"><INPUT type=\"text\" name=\"a\"></FORM>");
        ScriptedUi ui;
        // The warning is answered with Ok. Its caption, icon and single Ok button are checked
        // below.
        ui.expectMessage(Ui::Ok, QStringLiteral("Style tags need to go in the head section."));
        window_->SetStyle(true, QStringLiteral("P {}\r\n"));
        QCOMPARE(ui.asked().at(0).caption, "No Head Section");
        QCOMPARE(ui.asked().at(0).icon, Ui::Icon::Warning);
        QCOMPARE(ui.asked().at(0).buttons, Ui::Buttons(Ui::Ok));

        FrameNames receiver;
        // The same page has a form named f, so the reader hands "a" to the receiver.
        window_->FindFormName(QStringLiteral("f"), receiver);
        QCOMPARE(receiver.names, QStringList{"a"});
    }

    // A generator reads the text with the positions it selects by: a line
    // break is one character, whatever the file holds.
    void documentTextAndSelection() {
        // The file on disk has CR LF, but DocumentText gives LF only.
        openDocument(file("lines.html"), "one\r\ntwo\r\nthree");
        QCOMPARE(window_->DocumentText(), "one\ntwo\nthree");
        // Start 4 and length 4 cover "two\n", so position 4 is the "t" of "two" and the break
        // counts as one character.
        window_->SelectRange(4, 4);
        QCOMPARE(window_->Editor->selectedText(), "two\n");
    }

    // Generators hand in CR LF; the file keeps its own line breaks.
    void lineBreaks_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Each row holds the file's bytes before the insertion and after saving.
        QTest::newRow("CR LF file") << QByteArray("<HTML>\r\n") << QByteArray("<HTML>\r\n<P>\r\nx\r\n");
        QTest::newRow("LF file") << QByteArray("<HTML>\n") << QByteArray("<HTML>\n<P>\nx\n");
    }
    void lineBreaks() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        openDocument(file("breaks.html"), before);
        // Puts the caret at the end so the insertion is appended.
        window_->Editor->setCaretPosition(window_->Editor->textLength());
        window_->InsertText(QStringLiteral("<P>\r\nx\r\n"));
        // "<HTML>\n" is 7 characters and "<P>\nx\n" is 6, so the caret is at 13.
        QCOMPARE(window_->Editor->caretPosition(), 13); // "<HTML>\n<P>\nx\n"
        QVERIFY(window_->Editor->saveFile(file("breaks.html")));
        // The saved file uses the same line break as the file that was opened.
        QCOMPARE(readFile(file("breaks.html")), after);
    }

    void messageBoxKinds() {
        // Kinds 0 to 4 map to Warning, Warning, Information, Error and Error.
        const std::optional<Ui::Icon> icons[] = {Ui::Icon::Warning, Ui::Icon::Warning,
                                                 Ui::Icon::Information, Ui::Icon::Error,
                                                 Ui::Icon::Error};
        ScriptedUi ui;
        // Kinds -1 and 5 show no box. Only 0 to 4 are expected, so the count below is 5.
        for (int kind = -1; kind <= 5; ++kind) {
            if (kind >= 0 && kind < 5)
                ui.expectMessage(Ui::Ok, QStringLiteral("kind %1").arg(kind));
            window_->ShowMessageBox(QStringLiteral("Caption"), QStringLiteral("kind %1").arg(kind), kind);
        }
        QCOMPARE(ui.asked().size(), 5);
        for (int kind = 0; kind < 5; ++kind) {
            QCOMPARE(ui.asked().at(kind).icon, *icons[kind]);
            QCOMPARE(ui.asked().at(kind).caption, "Caption");
            QCOMPARE(ui.asked().at(kind).buttons, Ui::Buttons(Ui::Ok));
        }
    }

    // The dialog starts black and then offers the colour chosen last.
    void pickColor() {
        ScriptedUi ui;
        // The second request is cancelled.
        ui.expectColor(QColor(255, 128, 0)).expectColor(std::nullopt).expectColor(QColor(0, 10, 171));
        // The chosen colour comes back as upper-case "#RRGGBB", for example 255,128,0 as
        // "#FF8000". A cancel gives "".
        QCOMPARE(window_->PickColor(), "#FF8000");
        QCOMPARE(window_->PickColor(), "");
        QCOMPARE(window_->PickColor(), "#000AAB");
        // The first dialog starts black. Later ones start at the last chosen colour, and a cancel
        // does not reset it.
        QCOMPARE(ui.asked().at(0).text, "#000000");
        QCOMPARE(ui.asked().at(1).text, "#ff8000");
        QCOMPARE(ui.asked().at(2).text, "#ff8000");
    }

    void copyFile_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("project");
        // Ui::NoButton in the answer column means the row expects no question at all.
        QTest::addColumn<int>("answer"); // Ui::NoButton: no question
        QTest::addColumn<bool>("copied");
        QTest::addColumn<bool>("failure");
        QTest::newRow("copied on Yes") << "logo.gif" << false << int(Ui::Yes) << true << false;
        QTest::newRow("left on No") << "logo.gif" << false << int(Ui::No) << false << false;
        // gone.gif never exists, so copying it fails after Yes and a warning follows.
        QTest::newRow("a copy that fails is reported")
            << "gone.gif" << false << int(Ui::Yes) << false << true;
        QTest::newRow("filed into the project, no question")
            << "logo.gif" << true << int(Ui::NoButton) << false << false;
    }
    void copyFile() {
        QFETCH(QString, chosen);
        QFETCH(bool, project);
        QFETCH(int, answer);
        QFETCH(bool, copied);
        QFETCH(bool, failure);

        // dir_ is shared between rows, so copies left by earlier rows are removed first.
        QVERIFY(QDir(dir_.path()).mkpath("pics") && QDir(dir_.path()).mkpath("site/images"));
        writeFile(file("pics/logo.gif"), "GIF89a");
        QFile::remove(file("site/logo.gif"));
        QFile::remove(file("site/images/logo.gif"));
        openDocument(file("site/page.html"), "<P>");
        if (project) {
            QString error;
            // A real project file is written, because a project file is what makes the window add
            // the chosen file to the project.
            QVERIFY2(projects::writeNewProject(file("site/site.qpj"), "http://site.test", &error), qPrintable(error));
            window_->ProjectFile = file("site/site.qpj");
        }

        ScriptedUi ui;
        // The question names the chosen file; the answer comes from the table.
        if (answer != Ui::NoButton)
            ui.expectMessage(Ui::Button(answer),
                             "Would you like to copy [" + chosen + "] to your working directory?");
        if (failure)
            ui.expectMessage(Ui::Ok, QStringLiteral("could not copy"));
        // The chosen file lies outside the document's folder, site.
        window_->CopyFileW(file("pics/" + chosen));
        if (answer != Ui::NoButton) {
            // The question box has the caption "Confirm", the Question icon, and Yes and No
            // buttons.
            QCOMPARE(ui.asked().at(0).caption, "Confirm");
            QCOMPARE(ui.asked().at(0).icon, Ui::Icon::Question);
            QCOMPARE(ui.asked().at(0).buttons, Ui::Yes | Ui::No);
        }
        if (failure)
            QCOMPARE(ui.asked().at(1).icon, Ui::Icon::Warning);
        // A copy appears in site only after Yes on a file that exists.
        QCOMPARE(QFile::exists(file("site/" + chosen)), copied);
        if (copied)
            QCOMPARE(readFile(file("site/logo.gif")), "GIF89a");
        // Inside a project the file joins it, copied to its images folder.
        QCOMPARE(QFile::exists(file("site/images/logo.gif")), project);
    }

    // The open dialog starts where it was last left.
    void openDialog() {
        ScriptedUi ui;
        // The first dialog returns a file, the second is cancelled.
        ui.expectOpenFile(file("a.html")).expectOpenFile(QString());
        QCOMPARE(window_->ExecuteOFD(), file("a.html"));
        QCOMPARE(window_->ExecuteOFD(), "");
        // The second dialog opens in the folder of the file chosen first.
        QCOMPARE(ui.asked().at(1).text, dir_.path());
    }

    void imagePicker() {
        // ImageForm is made a child of the window, so the window's deletion removes it; cleanup
        // only clears the pointer.
        ImageForm = new TImageForm(window_);
        // The picker reads the window's project file each time it asks, so the later assignment
        // still takes effect.
        ImageForm->projectFile = [this] { return window_->ProjectFile; };
        window_->ProjectFile = file("site.qpj");
        // A 100 by 50 picture, so its sizes show up in the results as "50" and "100".
        QImage picture(100, 50, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(file("logo.bmp"), "BMP"));

        ScriptedUi ui;
        // The first picker run selects the folder and loads the picture. It waits until loading
        // has finished and then presses OK.
        ui.expectDialog([this](QDialog&) {
            ImageForm->SelectFolder(dir_.path());
            ImageForm->LoadImageA(file("logo.bmp"));
            // QTRY_VERIFY returns void from its enclosing function when it fails. The extra lambda
            // gives it a void function, since the outer handler must return an int.
            [] { QTRY_VERIFY(!ImageForm->pictureComing()); }();
            QTest::mouseClick(ImageForm->findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        // The second run is cancelled. The paths come back empty, but the sizes of the last
        // picture remain.
        ui.expectDialog([](QDialog&) {
            QTest::mouseClick(ImageForm->findChild<QPushButton*>("ButtonCancel"), Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        // Called through the EditorServices interface, as a generator would call it.
        EditorServices& services = *window_;
        QCOMPARE(services.ShowImagePicker(),
                 (imagepicker::Results{"images/logo.bmp", file("logo.bmp"), "50", "100"}));
        QCOMPARE(services.ShowImagePicker(), (imagepicker::Results{"", "", "50", "100"}));
    }
};

OLV_TEST_MAIN(TestInsertionFrame)
#include "tst_insertion_frame.moc"
