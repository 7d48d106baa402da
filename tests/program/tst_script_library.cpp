// A JavaScript wizard writing into a new library of an open project, in
// the program's window with every library's launchers.

#include "frame/MDIFrame.h"
#include "frame/Projects.h"
#include "frame/Startup.h"
#include "frame/app/ProgramLaunchers.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using testsupport::readFile;
using testsupport::ScriptedUi;
using testsupport::writeFile;

class TestScriptLibrary : public QObject {
    Q_OBJECT

private slots:
    // The site was copied without its js-bin folder (or js-bin deleted):
    // the Clock Wizard's library "lib.js" makes the folder, as Add File to
    // Project does, and the page references it.
    void newLibraryWithoutScriptFolder() {
        QTemporaryDir config, files;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QVERIFY(QDir(files.path()).mkpath("site"));
        const QString project = files.filePath("site/site.qpj");
        const QString page = files.filePath("site/index.html");
        QString error;
        QVERIFY2(projects::writeNewProject(project, "http://example.com", &error), qPrintable(error));
        writeFile(page, "<HTML>\r\n<HEAD>\r\n<TITLE>Home</TITLE>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n");

        startup::createWholeRunForms(programLaunchers());
        const QPointer<TFrameForm> window = FrameForm;
        window->OpenProject(project);
        window->AddingFromProject = true;
        window->OpenDocument(page);
        window->AddingFromProject = false;

        ScriptedUi ui; // no "Application Error" may come
        ui.expectDialog(
              [](QDialog& wizard) {
                  auto* next = wizard.findChild<QPushButton*>("NextB");
                  while (next->isEnabled())
                      next->click();
                  wizard.findChild<QRadioButton*>("RadioLib")->click();
                  wizard.findChild<QPushButton*>("FinishB")->click();
                  return wizard.result();
              },
              "FormClockWiz")
            .expectDialog(
                [](QDialog& library) {
                    library.findChild<QLineEdit*>("EditFile")->setText("lib.js");
                    library.findChild<QPushButton*>("Button1")->click();
                    return library.result();
                },
                "FormJSLib");
        window->Command("Clocks1")->trigger();
        QVERIFY(ui.allAnswered());

        const QString library = files.filePath("site/js-bin/lib.js");
        QVERIFY(readFile(library).contains("function runClock()"));
        QVERIFY(readFile(library).endsWith("//end_lib"));
        QVERIFY(projects::projectListsFile(project, library));
        // Back on the page, which names the library.
        QVERIFY(window->DocumentText().contains("<TITLE>Home</TITLE>"));
        QVERIFY(window->DocumentText().contains("src=\"js-bin/lib.js\""));
        delete window.data();
    }
};

OLV_TEST_MAIN(TestScriptLibrary)
#include "tst_script_library.moc"
