#include "frame/MDIFrame.h"
#include "frame/NewDocuments.h"
#include "frame/NewHTMLwiz.h"
#include "frame/Projects.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessChromium.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using testsupport::dumpDom;
using testsupport::ScriptedUi;
using testsupport::writeFile;

// A site's first page as a browser sees it: the page wizard writes it into
// a sub-folder of a new project, and its BASE tag (the local test URL of
// the project folder) must lead the browser to the library that the
// project copied into js-bin, and the body's colours must apply.
class TestPageInBrowser : public QObject {
    Q_OBJECT
private slots:
    void pageLoadsItsLibrary() {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        QTemporaryDir config, files;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const QString site = files.filePath("Shop");
        QVERIFY(QDir(files.path()).mkpath("Shop/js-bin") && QDir(files.path()).mkpath("e"));
        // The library reports what the browser made of the page.
        writeFile(files.filePath("e/menu.js"),
                  "window.addEventListener('DOMContentLoaded', function () {\n"
                  "  var s = getComputedStyle(document.body);\n"
                  "  document.body.setAttribute('data-check',\n"
                  "      document.title + '|' + s.backgroundColor + '|' + s.color);\n"
                  "});\n");

        QPointer<TFrameForm> window = new TFrameForm;
        ScriptedUi ui;
        ui.expectDialog(
              [&](QDialog& d) {
                  auto& wizard = static_cast<TNewHWiz&>(d);
                  wizard.EditTitle->setText("Shop");
                  wizard.EditBGCL->setText("#FF8000");
                  wizard.EditTCL->setText("navy");
                  wizard.Radio3->click();
                  wizard.ButJS->click();
                  wizard.PageControl->setCurrentIndex(4);
                  wizard.EditDir->setText(site + "/pages");
                  wizard.EditName->setText("first");
                  wizard.FinishB->click();
                  return d.result();
              },
              "NewHWiz")
            .expectOpenFile(files.filePath("e/menu.js"));
        QVERIFY(window->HProject(site + "/Shop.qpj", projects::folderUrl(site)));
        delete window;
        QVERIFY(ui.allAnswered());

        const QByteArray dom = dumpDom(chromium, site + "/pages/first.html", files.filePath("profile"));
        QVERIFY2(dom.contains("data-check=\"Shop|rgb(255, 128, 0)|rgb(0, 0, 128)\""), dom.constData());
    }

    // A new style sheet with the author's rules typed into its empty lines:
    // every rule applies, the first one too.
    void styleSheetKeepsItsRules() {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is missing (Debian package chromium)");
        QTemporaryDir files;
        QString sheet = templates::styleSheet();
        sheet.insert(sheet.indexOf("\r\n\r\n") + 2, "H1 { color: rgb(255, 0, 0) }\r\nP { color: rgb(0, 0, 255) }");
        writeFile(files.filePath("look.css"), sheet.toUtf8());
        writeFile(files.filePath("page.html"),
                  "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"look.css\"></HEAD>\n"
                  "<BODY onload=\"document.body.setAttribute('data-check', "
                  "getComputedStyle(document.querySelector('h1')).color + '|' + "
                  "getComputedStyle(document.querySelector('p')).color)\"><H1>Head</H1><P>Text</P></BODY></HTML>\n");
        const QByteArray dom = dumpDom(chromium, files.filePath("page.html"), files.filePath("profile"));
        QVERIFY2(dom.contains("data-check=\"rgb(255, 0, 0)|rgb(0, 0, 255)\""), dom.constData());
    }
};

OLV_TEST_MAIN(TestPageInBrowser)
#include "tst_page_in_browser.moc"
