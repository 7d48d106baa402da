#include "WindowFixture.h"
#include "tests/support/Suites.h"

#include "frame/ExternalPrograms.h"
#include "frame/Preview.h"
#include "frame/Registryset.h"
#include "editor/SyntaxMemo.h"
#include "platform/Registry.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::readFile;
using testsupport::RecordingShell;
using testsupport::ScriptedUi;
using testsupport::writeFile;

namespace {

QString stored(const QString& key, const QString& name) {
    platform::Registry reg;
    if (!reg.openKey(key, false) || !reg.valueExists(name))
        return "<none>";
    return reg.readString(name);
}

void setProgram(const char* value, const QString& path) {
    platform::Registry reg;
    QVERIFY(reg.openKey(quilkeys::path(quilkeys::kExternalFiles), true));
    QVERIFY(reg.writeString(value, path));
}

// An executable script at path that writes its arguments, one a line, to
// record.
void writeStandIn(const QString& path, const QString& record) {
    writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + ".part'\n"
                    "mv '" + record.toUtf8() + ".part' '" + record.toUtf8() + "'\n");
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));
}

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowFixture> f_;

    // Opens name (written with bytes) and types into it without saving.
    void openEdited(const QString& name, const QByteArray& bytes) {
        QDir(f_->files.path()).mkpath(QFileInfo(f_->path(name)).path());
        writeFile(f_->path(name), bytes);
        QVERIFY(f_->window->OpenFileInTab(f_->path(name)));
        f_->window->Editor->setCaretPosition(0);
        f_->window->Editor->replaceSelection("<!-- unsaved -->\n");
    }

private slots:
    void init() { f_ = std::make_unique<WindowFixture>(); }
    void cleanup() { f_.reset(); }

    // A stand-in browser set as browser 1 gets the preview file's full
    // path as its one argument, blanks and all, and the file holds the
    // editor's text, unsaved changes included, as a save would write it.
    void browserOneGetsThePreviewFile_data() {
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("expected");
        QTest::newRow("document folder with blanks") << false << "my pages/page.html" << "my pages/temp.html";
        QTest::newRow("project open, document elsewhere") << true << "elsewhere/page.html" << "site/temp.html";
    }
    void browserOneGetsThePreviewFile() {
        QFETCH(bool, project);
        QFETCH(QString, document);
        QFETCH(QString, expected);
        if (project)
            f_->openSite("http://www.example.com");
        const QString record = f_->path("args.txt");
        writeStandIn(f_->path("browser"), record);
        setProgram("Browser1", f_->path("browser"));
        openEdited(document, "<HTML>\r\n<BODY>caf\xe9</BODY>\r\n</HTML>\r\n");

        f_->window->Command("Browser1")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QCOMPARE(readFile(record), f_->path(expected).toUtf8() + "\n");
        // Edited, as it would be saved: a page that declares nothing and holds
        // more than ASCII as UTF-8 with a BOM.
        QCOMPARE(readFile(f_->path(expected)),
                 QByteArray("\xef\xbb\xbf<!-- unsaved -->\r\n<HTML>\r\n<BODY>caf\xc3\xa9</BODY>\r\n</HTML>\r\n"));
    }

    // A browser with no program set up: the message naming it, then the
    // dialog; what is set up there shows in the menu, but nothing starts.
    void unsetBrowserOpensTheDialog() {
        RecordingShell shell;
        openEdited("page.html", "<P>x</P>");
        ScriptedUi ui;
        ui.expectPlainMessage(preview::missingProgramMessage(2))
            .expectDialog(
                [&](QDialog& d) {
                    auto& dialog = static_cast<TFormEx&>(d);
                    dialog.EditB2->setText("/opt/Fast Browser/fastbrowse");
                    dialog.Button1->click();
                    return d.result();
                },
                "FormEx");
        f_->window->Command("Browser2")->trigger();
        QVERIFY(ui.allAnswered());
        QVERIFY(shell.started.isEmpty());
        QCOMPARE(f_->window->Command("Browser2")->text(), "Browser 2 (fastbrowse)");
        QCOMPARE(preview::missingProgramMessage(2),
                 "You need to setup the external program for your browser #2 before Quillomatic\n"
                 " can start the program. Please set the program and try again.");
    }

    // A "temp.html" that the author made is never written over; one that a
    // preview wrote is, until the author changes it.
    void authorsTempFileIsKept() {
        RecordingShell shell;
        writeFile(f_->path("temp.html"), "mine");
        openEdited("page.html", "<P>x</P>");
        {
            ScriptedUi ui;
            ui.expectPlainMessage(preview::authorsFileMessage(f_->path("temp.html")));
            f_->window->Command("DefaultBrowser1")->trigger();
        }
        QCOMPARE(readFile(f_->path("temp.html")), "mine");
        QVERIFY(shell.opened.isEmpty());

        QVERIFY(QFile::remove(f_->path("temp.html")));
        f_->window->Command("DefaultBrowser1")->trigger();
        f_->window->Editor->replaceSelection("again ");
        f_->window->Command("DefaultBrowser1")->trigger();
        QCOMPARE(shell.opened, QStringList(2, f_->path("temp.html")));
        QVERIFY(readFile(f_->path("temp.html")).startsWith("<!-- unsaved -->\r\nagain "));

        writeFile(f_->path("temp.html"), "changed by the author");
        {
            ScriptedUi ui;
            ui.expectPlainMessage("did not write");
            f_->window->Command("DefaultBrowser1")->trigger();
        }
        QCOMPARE(readFile(f_->path("temp.html")), "changed by the author");
    }

    // A program set up that cannot be started is reported.
    void programThatCannotStart() {
        setProgram("Image", f_->path("no such program"));
        ScriptedUi ui;
        ui.expectMessage(ScriptedUi::Ok, "could not be started");
        f_->window->Command("ImageSoftware1")->trigger();
    }

    void internalFtp() {
        const QString folders = f_->path("explored");
        QVERIFY(QDir().mkpath(folders));
        f_->window->SelectFolder(folders);
        RecordingShell shell;
        const QString tovrixFile = platform::Registry::fileForKey(preview::kTovrixSettingsKey);
        {
            ScriptedUi ui;
            ui.expectBeep().expectPlainMessage(preview::kTovrixMissing);
            f_->window->InternalFTP(f_->path("bin"));
        }
        QVERIFY(shell.started.isEmpty());
        QVERIFY(!QFile::exists(tovrixFile));

        QVERIFY(QDir().mkpath(f_->path("bin")));
        writeStandIn(f_->path("bin/tovrix"), f_->path("unused"));
        f_->window->InternalFTP(f_->path("bin"));
        QCOMPARE(shell.started, QList<QStringList>{{f_->path("bin/tovrix")}});
        QCOMPARE(stored(preview::kTovrixSettingsKey, "Path"), folders);
    }

    // The dialog shows what is set up; OK writes all five boxes, an
    // emptied one too, and the menu items follow.
    void externalProgramsDialog() {
        setProgram("Browser1", "/usr/bin/first");
        setProgram("FTP", "/usr/bin/transfer");
        QStringList shown;
        ScriptedUi ui;
        ui.expectDialog(
              [&](QDialog& d) {
                  auto& dialog = static_cast<TFormEx&>(d);
                  d.show();
                  for (QLineEdit* box : {dialog.EditB1, dialog.EditB2, dialog.EditB3, dialog.EditI1, dialog.EditF1})
                      shown << box->text();
                  dialog.EditF1->clear();
                  dialog.ButI1->click();
                  dialog.Button1->click();
                  return d.result();
              },
              "FormEx")
            .expectOpenFile("/opt/paint/painter");
        f_->window->Command("ExternalPrograms1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(shown, QStringList({"/usr/bin/first", "", "", "", "/usr/bin/transfer"}));
        const QString key = quilkeys::path(quilkeys::kExternalFiles);
        QCOMPARE(stored(key, "Browser1"), "/usr/bin/first");
        QCOMPARE(stored(key, "Browser2"), "");
        QCOMPARE(stored(key, "Image"), "/opt/paint/painter");
        QCOMPARE(stored(key, "FTP"), "");
        QCOMPARE(f_->window->Command("ImageSoftware1")->text(), "Image Software (painter)");
        QCOMPARE(f_->window->Command("FTPSoftware1")->text(), "FTP Software");
    }
};

OLV_TEST_MAIN(TestPreview)
#include "tst_preview.moc"
