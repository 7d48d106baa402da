/*
 * Tests project handling in two suites. TestProjectRules calls the projects functions directly, on
 * plain paths and on project files in temporary folders, with no window. TestProjectWindow drives
 * the main window's project commands through a WindowFixture that init makes fresh and cleanup
 * drops. Before each command a ScriptedUi is loaded, in order, with the dialogs, file choosers and
 * messages the command will raise, and allAnswered then checks that each one was used. Results are
 * checked by reading project files back with readFile or IniFile and by flattening the project
 * tree with treeLines; projectsMain runs both suites in one QApplication.
 */
#include "frame/Hproj.h"
#include "frame/ImageForm.h"
#include "frame/MDIFrame.h"
#include "frame/NewHTMLwiz.h"
#include "frame/Projects.h"
#include "frame/Remove.h"
#include "platform/IniFile.h"
#include "platform/ShellFolderTree.h"
#include "editor/SyntaxMemo.h"
#include "WindowFixture.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <sys/stat.h>

using platform::IniFile;
using platform::Ui;
using testsupport::readFile;
using testsupport::ScriptedUi;
using testsupport::writeFile;

namespace {

// Whether window stands in the middle of the screen.
bool centredOnScreen(const QWidget& window) {
    // Builds the window's rectangle from its position and size and takes its centre, to compare it
    // with the centre of the primary screen's available area.
    const QPoint centre = QRect(window.pos(), window.size()).center();
    // Allows a Manhattan distance of up to 2 pixels, so rounding when a window of odd size is
    // centred still passes: centres (501,400) and (500,401) differ by 1+1 = 2.
    return (centre - QGuiApplication::primaryScreen()->availableGeometry().center()).manhattanLength() <= 2;
}

// The tree as text: one line per node, indented by depth.
QStringList treeLines(const QTreeWidget* tree) {
    QStringList lines;
    // The lambda is held in a std::function so it can call itself. It walks depth first, each
    // parent before its children in child order, and prefixes two blanks per level, so a category
    // under the root reads "  HTM/HTML Files".
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    // Each top-level item starts at depth 0; an empty tree gives an empty list.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

// Returns the first node anywhere in the tree whose column-0 text matches exactly, or null when
// none does. Tests use it both to pick a node to click and to check that a node is gone.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// The project file and its members, without a window.
class TestProjectRules : public QObject {
    Q_OBJECT
private slots:
    // Where each kind of file is listed and copied, for the project
    // /w/site/site.qpj. A copied member's key is its copy's path inside the
    // project folder.
    void memberFor_data() {
        // The path column is the file to add, section and key are where memberFor must list it,
        // and copied says whether it is copied into the project folder.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("copied");
        const QString pages = "HTM/HTML Files", images = "Image Files", scripts = "JS/CSS Files",
                      cgi = "CGI/Perl Files", other = "Other Files";
        // A page under the project folder /w/site is keyed by its path relative to that folder,
        // and it stays where it is.
        QTest::newRow("page in the folder") << "/w/site/index.html" << pages << "index.html" << false;
        QTest::newRow("page below it") << "/w/site/sub/page.HTM" << pages << "sub/page.HTM" << false;
        // Pages outside the folder keep their absolute path as the key. So does one whose path
        // holds the folder only later on, or in another letter case, so the folder test is a
        // case-sensitive prefix match.
        QTest::newRow("page outside") << "/elsewhere/a.html" << pages << "/elsewhere/a.html" << false;
        QTest::newRow("folder not at the start")
            << "/x/w/site/a.html" << pages << "/x/w/site/a.html" << false;
        QTest::newRow("folder in other letter case") << "/W/site/a.html" << pages << "/W/site/a.html" << false;
        // Scripts and style sheets, whatever the letter case of the extension, are copied into
        // js-bin under the project folder.
        QTest::newRow("script") << "/e/menu.js" << scripts << "js-bin/menu.js" << true;
        QTest::newRow("style sheet") << "/e/look.CSS" << scripts << "js-bin/look.CSS" << true;
        // Text files are grouped with CGI and Perl files and copied into cgi-bin.
        QTest::newRow("text") << "/e/notes.txt" << cgi << "cgi-bin/notes.txt" << true;
        QTest::newRow("cgi") << "/e/form.cgi" << cgi << "cgi-bin/form.cgi" << true;
        QTest::newRow("perl") << "/e/mail.PL" << cgi << "cgi-bin/mail.PL" << true;
        // gif, JPG, bmp and ico go to images; jpeg and png do not match and fall to Other Files,
        // copied straight into the project folder.
        QTest::newRow("gif") << "/e/logo.gif" << images << "images/logo.gif" << true;
        QTest::newRow("JPG") << "/e/photo.JPG" << images << "images/photo.JPG" << true;
        QTest::newRow("bmp, ico") << "/e/fav.ico" << images << "images/fav.ico" << true;
        // A file that already lies at its copy's place still counts as copied, and its copy path
        // is its own path.
        QTest::newRow("already in images") << "/w/site/images/logo.bmp" << images << "images/logo.bmp" << true;
        QTest::newRow("jpeg") << "/e/photo.jpeg" << other << "photo.jpeg" << true;
        QTest::newRow("png") << "/e/pic.png" << other << "pic.png" << true;
        QTest::newRow("shtml") << "/e/page.shtml" << other << "page.shtml" << true;
        // A name with no extension, or one beginning with a colon, is an Other File, keyed by its
        // bare name.
        QTest::newRow("no extension") << "/e/README" << other << "README" << true;
        QTest::newRow("leading colon") << "/e/:notes" << other << ":notes" << true;
    }
    void memberFor() {
        QFETCH(QString, path);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(bool, copied);
        // For a copied member the expected copy is the key under /w/site/, and that copy is also
        // the member's file: js-bin/menu.js gives /w/site/js-bin/menu.js. A member that is not
        // copied keeps its own path and an empty copy.
        const QString copy = copied ? "/w/site/" + key : QString();
        QCOMPARE(projects::memberFor("/w/site/site.qpj", path),
                 (projects::Member{section, key, copied ? copy : path, copy}));
        // isPage must agree with memberFor, true exactly for the rows that land in HTM/HTML Files.
        QCOMPARE(projects::isPage(path), section == "HTM/HTML Files");
    }

    void membership() {
        using projects::ProjectEntry;
        // projectEntries gives one file's key in each of the five sections, in section order. Only
        // the page key is relative to the folder; the others take their copy's sub-folder, or none
        // for Other Files.
        QCOMPARE(projects::projectEntries("/w/site/site.qpj", "/w/site/sub/page.html"),
                 QList<ProjectEntry>({{"HTM/HTML Files", "sub/page.html"},
                                      {"Image Files", "images/page.html"},
                                      {"JS/CSS Files", "js-bin/page.html"},
                                      {"CGI/Perl Files", "cgi-bin/page.html"},
                                      {"Other Files", "page.html"}}));
        // With no project file, the name stays absolute.
        QCOMPARE(projects::projectRelativeName(QString(), "/w/a.html"), "/w/a.html");

        // Two entries are written into a project in a temporary folder so that projectListsFile
        // can be checked against them.
        QTemporaryDir dir;
        const QString file = dir.filePath("site.qpj");
        IniFile ini(file);
        QVERIFY(ini.writeString("JS/CSS Files", "js-bin/menu.js", dir.filePath("js-bin/menu.js")));
        QVERIFY(ini.writeString("HTM/HTML Files", "sub/index.html", dir.filePath("sub/index.html")));
        // /anywhere/MENU.js counts as listed because of the js-bin/menu.js entry, so for copied
        // kinds the lookup ignores the source folder and the letter case of the name.
        QVERIFY(projects::projectListsFile(file, "/anywhere/MENU.js"));
        // A page entry matches its own path. A page elsewhere in the same folder is not listed,
        // and nothing is listed by a project file that does not exist.
        QVERIFY(projects::projectListsFile(file, dir.filePath("sub/index.html")));
        QVERIFY(!projects::projectListsFile(file, dir.filePath("index.html")));
        QVERIFY(!projects::projectListsFile(dir.filePath("none.qpj"), "/anywhere/menu.js"));
    }

    void folderUrl_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("url");
        QTest::newRow("folder") << "/tmp/Shop" << "file:///tmp/Shop/";
        QTest::newRow("trailing slash") << "/tmp/Shop/" << "file:///tmp/Shop/";
        QTest::newRow("root") << "/" << "file:///";
        QTest::newRow("drive letter") << "C:\\Sites\\Shop" << "file:///C:/Sites/Shop/";
    }
    void folderUrl() {
        QFETCH(QString, folder);
        QFETCH(QString, url);
        QCOMPARE(projects::folderUrl(folder), url);
    }

    // Adding files: the entry, then the copy; what cannot be done is told.
    void addFile() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("site/js-bin") && QDir(dir.path()).mkpath("site/images")
                && QDir(dir.path()).mkpath("e"));
        const QString project = dir.filePath("site/site.qpj");
        const QString site = dir.filePath("site/");
        // Reads one section's key=value lines straight from the project file, so every check sees
        // what is on disk.
        auto entries = [&](const QString& section) { return IniFile(project).sectionValues(section); };
        QString error;
        // Nothing is written into a project file that is gone.
        writeFile(dir.filePath("e/menu.js"), "new");
        // Adding to a project file that does not exist fails with an error and does not create the
        // file. writeNewProject then makes the project that the rest of the test uses.
        QVERIFY(!projects::addFile(project, dir.filePath("e/menu.js"), &error));
        QVERIFY2(error.contains("is gone"), qPrintable(error));
        QVERIFY(!QFile::exists(project));
        QVERIFY(projects::writeNewProject(project, "http://site.test", &error));

        // A copy replaces a file of its name; a key added again keeps one entry.
        writeFile(site + "js-bin/menu.js", "old");
        writeFile(dir.filePath("e/menu.js"), "new");
        // The same file is added twice. The copy replaces the old js-bin/menu.js, and the section
        // still holds a single entry for that key.
        QVERIFY(projects::addFile(project, dir.filePath("e/menu.js"), &error));
        QVERIFY(projects::addFile(project, dir.filePath("e/menu.js"), &error));
        QCOMPARE(readFile(site + "js-bin/menu.js"), "new");
        QCOMPARE(entries("JS/CSS Files"), QStringList{"js-bin/menu.js=" + site + "js-bin/menu.js"});

        // A member at its copy's place is not written onto itself.
        writeFile(site + "images/logo.gif", "GIF89a");
        // The copy gets a fixed, old modification time, so the check after addFile proves the file
        // at its copy's place was not rewritten.
        const QDateTime old(QDate(2001, 1, 1), QTime(12, 0));
        {
            QFile f(site + "images/logo.gif");
            QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QVERIFY(projects::addFile(project, site + "images/logo.gif", &error));
        QCOMPARE(QFileInfo(site + "images/logo.gif").lastModified(), old);
        QCOMPARE(entries("Image Files"), QStringList{"images/logo.gif=" + site + "images/logo.gif"});

        // A missing sub-folder is made; a copy that cannot be written lists
        // nothing (here a folder stands where the copy would go).
        writeFile(dir.filePath("e/form.cgi"), "#!");
        // cgi-bin was not made beforehand; addFile creates it for the copy.
        QVERIFY(projects::addFile(project, dir.filePath("e/form.cgi"), &error));
        QCOMPARE(readFile(site + "cgi-bin/form.cgi"), "#!");
        QCOMPARE(entries("CGI/Perl Files"), QStringList{"cgi-bin/form.cgi=" + site + "cgi-bin/form.cgi"});
        writeFile(dir.filePath("e/lib.js"), "x");
        // A directory named lib.js stands where the copy must go, so the copy fails. The JS/CSS
        // section then still lists only menu.js, so no entry is written without its copy.
        QVERIFY(QDir(site).mkpath("js-bin/lib.js"));
        QVERIFY(!projects::addFile(project, dir.filePath("e/lib.js"), &error));
        QVERIFY2(error.contains("Cannot save"), qPrintable(error));
        QCOMPARE(entries("JS/CSS Files"), QStringList{"js-bin/menu.js=" + site + "js-bin/menu.js"});

        // A name beginning with ":" is copied into the project folder.
        writeFile(dir.filePath("e/:notes"), "notes");
        // A leading colon is kept in the copy's name and in its key.
        QVERIFY(projects::addFile(project, dir.filePath("e/:notes"), &error));
        QCOMPARE(readFile(site + ":notes"), "notes");
        QCOMPARE(entries("Other Files"), QStringList{":notes=" + site + ":notes"});

        // A project file that a page has replaced is left alone, also when
        // the page holds the project's section lines.
        const QString page = dir.filePath("site/page.qpj");
        // The page holds every section header a project begins with, plus a member section.
        // Telling a project apart therefore needs more than finding section names. removeEntry
        // refuses the same file, and its bytes stay as written.
        const QByteArray pageText = "<HTML><PRE>\r\n[Main Directory]\r\n[Root Directory]\r\n[Name]\r\n"
                                    "[HTM/HTML Files]\r\n</PRE></HTML>\r\n";
        writeFile(page, pageText);
        QVERIFY(!projects::addFile(page, dir.filePath("e/menu.js"), &error));
        QVERIFY2(error.contains("no longer holds a Quillomatic project"), qPrintable(error));
        QVERIFY(!projects::removeEntry(page, "HTM/HTML Files", "index.html", &error));
        QVERIFY2(error.contains("no longer holds a Quillomatic project"), qPrintable(error));
        QCOMPARE(readFile(page), pageText);

        // An unreadable file and a name holding a line break change nothing.
        const QByteArray before = readFile(project);
        QVERIFY(!projects::addFile(project, dir.filePath("e/gone.js"), &error));
        QVERIFY2(error.contains("Cannot open"), qPrintable(error));
        // A named pipe is refused at once, never waited on.
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("e/pipe.js")).constData(), 0600), 0);
        QVERIFY(!projects::addFile(project, dir.filePath("e/pipe.js"), &error));
        QVERIFY2(error.contains("not a regular file"), qPrintable(error));
        // A line break in a file name cannot be stored as a key on one line, so the add is refused
        // and no copy is made in images.
        writeFile(dir.filePath("e/two\nlines.gif"), "GIF89a");
        QVERIFY(!projects::addFile(project, dir.filePath("e/two\nlines.gif"), &error));
        QVERIFY2(error.contains("line break"), qPrintable(error));
        QCOMPARE(readFile(project), before);
        QVERIFY(!QFile::exists(site + "images/two\nlines.gif"));
    }

    // Section listings are not cut at any size, and keep file order.
    void longSections() {
        QTemporaryDir dir;
        const QString project = dir.filePath("site.qpj");
        // Writes 2000 entries in descending order, from ...-1999 down to ...-0, so a listing
        // sorted by name or cut at some buffer size would differ from keys.
        QByteArray text = "[Other Files]\r\n";
        QStringList keys;
        for (int i = 0; i < 2000; ++i) {
            keys << QStringLiteral("a-rather-long-file-name-%1.dat").arg(1999 - i);
            text += keys.last().toUtf8() + "=/w/" + keys.last().toUtf8() + "\r\n";
        }
        writeFile(project, text);
        // members gives all five sections even though the file holds only one. Pages come first
        // and are empty, and the last section keeps every key in file order.
        const auto listed = projects::members(project);
        QCOMPARE(listed.size(), 5);
        QCOMPARE(listed.last(), (QPair<QString, QStringList>{"Other Files", keys}));
        QCOMPARE(listed.first(), (QPair<QString, QStringList>{"HTM/HTML Files", {}}));
    }
};

// The project commands of the main window, against a fresh settings
// folder and a folder of files per test.
class TestProjectWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowFixture> f_;
    // The fixture's main window, set again by each init.
    TFrameForm* w_ = nullptr;

    QString path(const QString& name) const { return f_->path(name); }
    // Opens a project for the test site through the fixture and returns the project file's path.
    QString openSite() { return f_->openSite("http://old.test"); }
    QStringList tabs() const { return f_->tabs(); }

private slots:
    void init() {
        // Each test gets a new fixture, so settings and files left by one test never reach the
        // next.
        f_ = std::make_unique<WindowFixture>();
        w_ = f_->window;
    }
    void cleanup() { f_.reset(); }

    // A site from nothing: the New Site Project dialog makes the folders,
    // the project file and, through the page wizard, the first page. Both
    // stand in the middle of the screen, wherever the main window is.
    void newSiteProject() {
        const QString folder = path("Shop");
        QString url;
        // The main window is put at the top-left corner, shown, and checked to be off-centre. The
        // centring checks in the dialogs then cannot pass just by following the main window.
        w_->move(0, 0);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_));
        QVERIFY(!centredOnScreen(*w_));
        ScriptedUi ui;
        ui.expectDialog(
              [&](QDialog& d) {
                  // QVERIFY returns from the function it is in when it fails. Wrapping it in a
                  // void lambda lets it fail the test inside a handler that must return an int.
                  [&] { QVERIFY2(centredOnScreen(d), "New Site Project"); }();
                  auto& hp = static_cast<TFormHP&>(d);
                  hp.EditDir->setText(folder);
                  hp.EditName->setText("Shop");
                  // Ticking Check1 fills EditURL with the local file URL, which is read back
                  // before OK.
                  hp.Check1->click();
                  url = hp.EditURL->text();
                  hp.ButOK->click();
                  return d.result();
              },
              "FormHP")
            .expectDialog(
                [&](QDialog& d) {
                    [&] { QVERIFY2(centredOnScreen(d), "page wizard"); }();
                    auto& wizard = static_cast<TNewHWiz&>(d);
                    url += " | " + wizard.EditDir->text();
                    wizard.EditTitle->setText("Shop");
                    // Four Next clicks reach the page where the file name is typed; Finish then
                    // writes the page.
                    for (int i = 0; i < 4; ++i)
                        wizard.NextB->click();
                    wizard.EditName->setText("index");
                    wizard.FinishB->click();
                    return d.result();
                },
                "NewHWiz");
        w_->Command("NewProject")->trigger();
        QVERIFY(ui.allAnswered());
        // The local test URL, and the wizard starts in the project folder.
        QCOMPARE(url, "file://" + folder + "/ | " + folder);

        const QString project = folder + "/Shop.qpj";
        // The project file is four sections joined by CRLF. Main Directory holds the folder, Root
        // Directory the local URL, and Name maps the project file's name to its path; the wizard's
        // page is the first HTM/HTML member.
        QCOMPARE(readFile(project), ("[Main Directory]\r\nPath=" + folder + "\r\n"
                                     "[Root Directory]\r\nPath=file://" + folder + "/\r\n"
                                     "[Name]\r\nShop.qpj=" + project + "\r\n"
                                     "[HTM/HTML Files]\r\nindex.html=" + folder + "/index.html\r\n")
                                        .toUtf8());
        for (const char* sub : {"js-bin", "cgi-bin", "images"})
            QVERIFY2(QFileInfo(folder + "/" + sub).isDir(), sub);
        QVERIFY(readFile(folder + "/index.html").contains("<Base href=\"file://" + folder.toUtf8() + "/\">\r\n"));
        QCOMPARE(w_->ProjectFile, project);
        // The doubled slash comes from joining a root URL that already ends in a slash with
        // "/js-bin/". With an empty root, as in the next test, the result is just "/js-bin/".
        QCOMPARE(w_->ProjectScriptUrl, "file://" + folder + "//js-bin/");
        QCOMPARE(treeLines(w_->TreeProj),
                 QStringList({"Shop.qpj", "  HTM/HTML Files", "    index.html", "  Image Files",
                              "  JS/CSS Files", "  CGI/Perl Files", "  Other Files"}));
        QCOMPARE(tabs(), QStringList{"index.html"});
        QCOMPARE(w_->Command("Recent1")->text(), project);
        // With a project open, both Add File and Ready Project for Internet are enabled.
        QVERIFY(w_->Command("TbAdd")->isEnabled() && w_->Command("ReadyProjectforInternet1")->isEnabled());
    }

    // Cancelling the wizard leaves the project open with its commands on;
    // a project file that cannot be written opens nothing.
    void newProjectWithoutPage() {
        ScriptedUi ui;
        ui.expectDialog(
            [](QDialog& d) {
                // Cancel closes the wizard, and HProject still reports success with the project
                // open and no tab.
                static_cast<TNewHWiz&>(d).CancelB->click();
                return d.result();
            },
            "NewHWiz");
        QVERIFY(w_->HProject(path("p.qpj"), QString()));
        QCOMPARE(w_->ProjectScriptUrl, "/js-bin/");
        QVERIFY(w_->Command("TbMinus")->isEnabled());
        const QStringList tree{"p.qpj",        "  HTM/HTML Files", "  Image Files",
                               "  JS/CSS Files", "  CGI/Perl Files", "  Other Files"};
        QCOMPARE(treeLines(w_->TreeProj), tree);
        QCOMPARE(tabs(), QStringList{});

        // Two refusals are queued in order: a folder that does not exist cannot be written, and
        // "=" cannot appear in the name. Neither one replaces the open project or its tree, and no
        // file named with "=" is left behind.
        ui.expectMessage(Ui::No, "Cannot save").expectMessage(Ui::No, "cannot hold");
        QVERIFY(!w_->HProject(path("no/such/q.qpj"), "http://q.test"));
        QVERIFY(!w_->HProject(path("my=site.qpj"), "http://q.test"));
        QVERIFY(!QFile::exists(path("my=site.qpj")));
        QCOMPARE(w_->ProjectFile, path("p.qpj"));
        QCOMPARE(treeLines(w_->TreeProj), tree);
        QVERIFY(ui.allAnswered());
    }

    // What the New Site Project dialog refuses; it stays open each time.
    void newProjectRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder"); // under the test folder; "" for none
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("beeps");
        // Only the missing folder and an existing project also beep.
        QTest::newRow("no name") << "" << "Shop" << "You must enter a name for the project file!" << 0;
        QTest::newRow("no folder") << "Shop" << ""
                                   << "You must enter a path for the project file to be saved in!" << 1;
        // Only one missing folder level is made, so a path needing two levels is refused with that
        // folder named. The expected message gets dir appended below.
        QTest::newRow("two levels to make") << "Shop" << "a/b" << "Cannot create " << 0;
        // A name the project file cannot hold as its key, nor the disk as a name.
        QTest::newRow("= in the name") << "my=site" << "Shop" << "cannot hold \"=\"" << 0;
        // A name beginning with "[" would read back as a section header, and one with "/" would
        // name a folder, so both get the same message as "=".
        QTest::newRow("name read as a section") << "[site" << "Shop" << "cannot hold \"=\"" << 0;
        QTest::newRow("name holding a folder") << "web/site" << "Shop" << "cannot hold \"=\"" << 0;
        QTest::newRow("line break in the folder") << "Shop" << "Sh\nop" << "its path holds a line break" << 0;
        QTest::newRow("project exists")
            << "site" << "site" << "There is already a project file by that name in the specified path!" << 1;
    }
    void newProjectRefused() {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        QVERIFY(QDir(f_->files.path()).mkpath("site"));
        // An existing project in site makes the "project exists" row fail, and its content must
        // stay the same after every row.
        writeFile(path("site/site.qpj"), "[Main Directory]\r\n");
        const QString dir = folder.isEmpty() ? QString() : path(folder);

        TFormHP dialog(w_);
        dialog.show();
        dialog.EditDir->setText(dir);
        dialog.EditName->setText(name);
        ScriptedUi ui;
        // Only the "Cannot create " row is matched with the folder's path added; the other rows
        // match their message as given.
        ui.expectPlainMessage(message == "Cannot create " ? message + dir : message);
        dialog.ButOK->click();
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.beeps(), beeps);
        QVERIFY(dialog.isVisible());
        QVERIFY(w_->ProjectFile.isEmpty());
        QCOMPARE(readFile(path("site/site.qpj")), "[Main Directory]\r\n");
        // The sub-folders are made before the name is checked.
        QCOMPARE(QFileInfo(path("site/js-bin")).isDir(), folder == "site");
        QVERIFY(folder == "site" || !QFileInfo::exists(dir));
    }

    // The local test URL follows the tick; typing a folder drops both.
    void localUrl() {
        TFormHP dialog(w_);
        dialog.show();
        dialog.EditDir->setText("/tmp/Shop");
        // Ticking derives the URL from EditDir. Choosing a folder through DirBox1 changes EditDir
        // but keeps the URL, while a key typed into EditDir clears both the tick and the URL.
        dialog.Check1->click();
        QCOMPARE(dialog.EditURL->text(), "file:///tmp/Shop/");
        dialog.DirBox1->selectFolder(f_->files.path());
        QCOMPARE(dialog.EditDir->text(), f_->files.path());
        QCOMPARE(dialog.EditURL->text(), "file:///tmp/Shop/");
        QTest::keyClick(dialog.EditDir, Qt::Key_X);
        QVERIFY(!dialog.Check1->isChecked());
        QCOMPARE(dialog.EditURL->text(), "");
    }

    void openingProjects() {
        const QString project = openSite();
        // Two members are written straight into the file before the project is closed, so
        // reopening must read them from disk.
        IniFile(project).writeString("JS/CSS Files", "js-bin/menu.js", path("site/js-bin/menu.js"));
        IniFile(project).writeString("HTM/HTML Files", "index.html", path("site/index.html"));
        w_->CloseAll1Click();
        QVERIFY(w_->ProjectFile.isEmpty() && w_->TreeProj->topLevelItemCount() == 0);

        // Close All runs first; a document kept by Cancel stays open.
        writeFile(path("a.html"), "a");
        writeFile(path("b.html"), "b");
        // a.html is edited and b.html is not. Opening the project runs Close All first: Cancel to
        // a.html's save question keeps a.html, b.html closes, and the project still opens.
        w_->OpenDocument(path("a.html"));
        w_->Editor->insertAt(0, "changed ");
        w_->OpenDocument(path("b.html"));
        ScriptedUi ui;
        ui.expectMessage(Ui::Cancel, "a.html ?");
        w_->RecentOpen(project);
        QCOMPARE(tabs(), QStringList{"a.html"});
        QCOMPARE(w_->ProjectFile, project);
        QCOMPARE(w_->ProjectRoot, "http://old.test");
        QCOMPARE(w_->ProjectScriptUrl, "http://old.test/js-bin/");
        QCOMPARE(w_->windowTitle(), "Quillomatic " + project);
        // Opening a project switches the side panel to the project tab.
        QCOMPARE(w_->Page1->currentWidget(), w_->TabProj);
        QCOMPARE(treeLines(w_->TreeProj),
                 QStringList({"site.qpj", "  HTM/HTML Files", "    index.html", "  Image Files",
                              "  JS/CSS Files", "    js-bin/menu.js", "  CGI/Perl Files", "  Other Files"}));
        QVERIFY(w_->Command("SaveProjectAs1")->isEnabled());

        // A project that is gone is reported and nothing closes.
        ui.expectMessage(Ui::Ok, "The file [ " + path("gone.qpj") + " ] does not exist.");
        // The error uses the caption "Error opening file", and the open project and its tab stay
        // as they were.
        w_->OpenProject(path("gone.qpj"));
        QCOMPARE(ui.asked().last().caption, "Error opening file");
        QCOMPARE(w_->ProjectFile, project);
        QCOMPARE(tabs(), QStringList{"a.html"});

        // The project extension in any letter case.
        QVERIFY(QFile::copy(project, path("SITE.QPJ")));
        ui.expectMessage(Ui::No, "a.html ?");
        w_->OpenCommandLineProject(path("SITE.QPJ"));
        QCOMPARE(w_->ProjectFile, path("SITE.QPJ"));
        QCOMPARE(tabs(), QStringList{});
        QVERIFY(ui.allAnswered());
    }

    // Only a ".qpj" holding nothing but INI, with the sections a project
    // begins with, opens as a project: any other is refused with nothing
    // closed, or, named on the command line without the project
    // extension, opens as a document, whatever it holds. The file stays as
    // it was.
    void notAProject_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("commandLine"); // else Open Project, with a project open
        QTest::addColumn<bool>("asDocument");
        const QByteArray page = "<HTML>\r\n<BODY>[HTM/HTML Files]</BODY>\r\n</HTML>\r\n";
        const QByteArray sections = "<HTML>\r\n<PRE>\r\n[Main Directory]\r\n[Root Directory]\r\n[Name]\r\n"
                                    "</PRE>\r\n</HTML>\r\n";
        const QByteArray project = "[Main Directory]\r\nPath=/w\r\n[Root Directory]\r\nPath=\r\n[Name]\r\n"
                                   "site.qpj=/w/site.qpj\r\n";
        QTest::newRow("page on the command line") << "index.html" << page << true << true;
        QTest::newRow("page opened as a project") << "index.html" << page << false << false;
        QTest::newRow("page with section lines on the command line") << "index.html" << sections << true << true;
        QTest::newRow("project text in a page, on the command line") << "site.html" << project << true << true;
        QTest::newRow("project text in a page, opened as a project") << "site.html" << project << false << false;
        QTest::newRow("page named as a project") << "page.qpj" << sections << false << false;
        QTest::newRow("page named as a project, on the command line") << "page.qpj" << sections << true << false;
        QTest::newRow("members without the project's first sections")
            << "members.qpj" << QByteArray("[HTM/HTML Files]\r\nindex.html=/w/index.html\r\n") << false << false;
        QTest::newRow("garbage project")
            << "junk.qpj" << QByteArray("\x89PNG\r\n\x1a\n[\x00\xff") << false << false;
        QTest::newRow("garbage project on the command line")
            << "junk.qpj" << QByteArray("=\n[]\n[Settings]\nPath=x\n") << true << false;
        QTest::newRow("empty project") << "empty.qpj" << QByteArray() << false << false;
    }
    void notAProject() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, commandLine);
        QFETCH(bool, asDocument);
        // Command-line rows start with no project, so ProjectFile must stay empty. The other rows
        // open the site project, which must stay the one open.
        const QString project = commandLine ? QString() : openSite();
        writeFile(path(name), bytes);
        writeFile(path("kept.html"), "kept");
        if (!commandLine) {
            // The flag is set around the open so the question offering kept.html to the project is
            // not asked, and it is reset so later opens ask again.
            w_->AddingFromProject = true;
            w_->OpenDocument(path("kept.html"));
            w_->AddingFromProject = false;
        }
        const QStringList before = tabs();

        ScriptedUi ui;
        // Each row that is not opened as a document expects exactly one refusal.
        if (!asDocument)
            ui.expectMessage(Ui::Ok, "is not a Quillomatic project");
        if (commandLine)
            w_->OpenCommandLineProject(path(name));
        else
            w_->OpenProject(path(name));
        QVERIFY(ui.allAnswered());
        QCOMPARE(w_->ProjectFile, project);
        // As a document the file adds one tab named after it; otherwise the tabs are exactly as
        // before.
        QCOMPARE(tabs(), asDocument ? before + QStringList{name} : before);
        // Opened again, it is offered to no project.
        if (asDocument)
            w_->OpenDocument(path(name));
        // In every row the file's bytes must be unchanged.
        QCOMPARE(readFile(path(name)), bytes);
    }

    // Files join the project by Add File, by a Yes to the question when
    // opened, and by Save As; the Remove dialog drops them again.
    void addingAndRemoving() {
        const QString project = openSite();
        QVERIFY(QDir(f_->files.path()).mkpath("e"));
        for (const char* name : {"e/a.html", "e/b.html", "e/menu.js"})
            writeFile(path(name), "x");

        ScriptedUi ui;
        const QString question = "Do you want to add the file [" + path("e/a.html") + "]\n to the ["
                                 + project + "] Project?";
        // a.html is declined and b.html accepted, so only b.html joins. It lies in e, outside the
        // site folder, so its key is its absolute path.
        ui.expectMessage(Ui::No, question).expectMessage(Ui::Yes, path("e/b.html"));
        w_->OpenDocument(path("e/a.html"));
        QCOMPARE(ui.asked().last().text, question);
        QCOMPARE(ui.asked().last().caption, "Confirm");
        w_->OpenDocument(path("e/b.html"));
        // Add File to Project asks nothing and copies the library.
        ui.expectOpenFile(path("e/menu.js"));
        // The command's file chooser is answered with menu.js, which is copied into site/js-bin
        // with no question asked.
        w_->Command("TbAdd")->trigger();
        QCOMPARE(readFile(path("site/js-bin/menu.js")), "x");
        QVERIFY(!w_->AddingFromProject);
        // Save As inside the project adds the new file.
        ui.expectSaveFile(path("site/copy.html"));
        w_->Command("SaveAs1")->trigger();
        // copy.html lies in the site folder, so its key is relative. Entries stay in the order
        // they were added.
        QCOMPARE(IniFile(project).sectionValues("HTM/HTML Files"),
                 QStringList({path("e/b.html") + "=" + path("e/b.html"), "copy.html=" + path("site/copy.html")}));
        // mid(1, 5) skips the root line and takes the five lines from HTM/HTML Files to JS/CSS
        // Files.
        QCOMPARE(treeLines(w_->TreeProj).mid(1, 5),
                 QStringList({"  HTM/HTML Files", "    " + path("e/b.html"), "    copy.html", "  Image Files",
                              "  JS/CSS Files"}));

        // The Remove dialog lists the keys category by category; removing
        // a member closes its open document and keeps its file.
        QStringList listed;
        ui.expectDialog(
            [&](QDialog& d) {
                auto& rem = static_cast<TFormRem&>(d);
                for (int i = 0; i < rem.ListBox1->count(); ++i)
                    listed << rem.ListBox1->item(i)->text();
                // The list runs pages first, then scripts, so row 1 is copy.html.
                rem.ListBox1->setCurrentRow(1);
                rem.Button1->click();
                return d.result();
            },
            "FormRem");
        w_->Command("TbMinus")->trigger();
        QCOMPARE(listed, QStringList({path("e/b.html"), "copy.html", "js-bin/menu.js"}));
        QVERIFY(!IniFile(project).valueExists("HTM/HTML Files", "copy.html"));
        // The section stays even when one of its entries is removed, and the removed member's file
        // is kept on disk.
        QVERIFY(IniFile(project).sectionExists("HTM/HTML Files"));
        QVERIFY(QFile::exists(path("site/copy.html")));
        // copy.html was open after Save As; removing it closes its tab and leaves a.html and
        // b.html.
        QCOMPARE(tabs(), QStringList({"a.html", "b.html"}));
        QVERIFY(!findNode(w_->TreeProj, "copy.html"));

        // Remove with nothing chosen changes nothing.
        const QByteArray before = readFile(project);
        ui.expectDialog(
            [](QDialog& d) {
                static_cast<TFormRem&>(d).Button1->click();
                return d.result();
            },
            "FormRem");
        w_->Command("RemoveFilefromProject1")->trigger();
        // Clicking the button with no row chosen leaves the project file unchanged, byte for byte.
        QCOMPARE(readFile(project), before);
        QVERIFY(ui.allAnswered());
    }

    void treeDoubleClick() {
        const QString project = openSite();
        writeFile(path("site/index.html"), "page");
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(path("site/images/logo.bmp"), "BMP"));
        IniFile ini(project);
        ini.writeString("HTM/HTML Files", "index.html", path("site/index.html"));
        ini.writeString("HTM/HTML Files", "gone.html", path("site/gone.html"));
        // An entry with an empty path, which gets the "File not found" warning rather than the
        // moved-or-deleted question.
        ini.writeString("HTM/HTML Files", "empty.html", "");
        ini.writeString("Image Files", "images/logo.bmp", path("site/images/logo.bmp"));
        w_->RefreshProjectTree();
        // ImageForm is the image form that a double-click on an image member shows; here it is a
        // new TImageForm with the window as parent.
        ImageForm = new TImageForm(w_);
        auto click = [this](const QString& node) {
            w_->TreeProj->setCurrentItem(findNode(w_->TreeProj, node));
            w_->TreeProjDblClick();
        };

        // No prompts are queued yet, so double-clicking the root or a category must open nothing
        // and ask nothing. The page then opens in a tab.
        ScriptedUi ui; // the root and a category do nothing
        click("site.qpj");
        click("Image Files");
        click("index.html");
        QCOMPARE(tabs(), QStringList{"index.html"});
        int previews = 0;
        // The image member shows the image form as a dialog. The handler adds 1 to previews when
        // it is in view-only mode, then rejects it.
        ui.expectDialog([&](QDialog&) {
            previews += ImageForm->ViewOnly;
            return int(QDialog::Rejected);
        });
        click("images/logo.bmp");
        QCOMPARE(previews, 1);

        // A member whose file is gone: Yes drops the entry, No explains.
        const QString indent(16, ' ');
        // Three prompts in order: Yes to gone.html drops its entry and its node; No to empty.html
        // brings the explanation, answered with Ok.
        ui.expectMessage(Ui::Yes, "moved or deleted")
            .expectMessage(Ui::No, "moved or deleted")
            .expectMessage(Ui::Ok, "You should either replace the file in the proper directory or "
                                   "update the project file.");
        click("gone.html");
        QCOMPARE(ui.asked().last().text,
                 "The file [gone.html] listed in the project file has been moved or deleted.\n" + indent
                     + "The path was [" + path("site/gone.html") + "]. Do you want to delete\n" + indent
                     + "this entry from the project file and update the project file?");
        QCOMPARE(ui.asked().last().icon, Ui::Icon::Error);
        QVERIFY(!ini.valueExists("HTM/HTML Files", "gone.html"));
        QVERIFY(!findNode(w_->TreeProj, "gone.html"));
        click("empty.html");
        QCOMPARE(ui.asked().last().caption, "File not found");
        QCOMPARE(ui.asked().last().icon, Ui::Icon::Warning);
        // After No, the empty entry is kept in the file.
        QVERIFY(ini.valueExists("HTM/HTML Files", "empty.html"));
        QVERIFY(ui.allAnswered());
    }

    // Names with control characters, in a member's file name or in the
    // project's folder: the project made with the New Site Project dialog
    // takes the member through Add File to Project, and opens again.
    void controlCharacters_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("key");
        QTest::newRow("BEL in a script") << "Shop" << "a\ab.js" << "js-bin/a\ab.js";
        QTest::newRow("DEL in a picture") << "Shop" << "logo\x7f.gif" << "images/logo\x7f.gif";
        // A page is not copied, so its key is its bare name, escape characters and all.
        QTest::newRow("ESC in a page") << "Shop" << "e\x1b[1m.html" << "e\x1b[1m.html";
        QTest::newRow("U+0085 in a text") << "Shop" << "notes\u0085.txt" << "cgi-bin/notes\u0085.txt";
        QTest::newRow("BEL in the folder") << "Sh\aop" << "index.html" << "index.html";
        QTest::newRow("U+0085 in the folder") << "Sh\u0085op" << "menu.js" << "js-bin/menu.js";
    }
    void controlCharacters() {
        QFETCH(QString, folder);
        QFETCH(QString, member);
        QFETCH(QString, key);
        const QString site = path(folder);
        const QString project = site + "/Shop.qpj";
        ScriptedUi ui;
        ui.expectDialog(
              [&](QDialog& d) {
                  auto& hp = static_cast<TFormHP&>(d);
                  hp.EditDir->setText(site);
                  hp.EditName->setText("Shop");
                  hp.ButOK->click();
                  return d.result();
              },
              "FormHP")
            .expectDialog(
                [](QDialog& d) {
                    static_cast<TNewHWiz&>(d).CancelB->click();
                    return d.result();
                },
                "NewHWiz");
        w_->Command("NewProject")->trigger();
        QCOMPARE(w_->ProjectFile, project);

        // Added from where the page lies, or copied in from elsewhere.
        const QString file = member.endsWith(".html") ? site + "/" + member : path(member);
        writeFile(file, "x");
        ui.expectOpenFile(file);
        w_->Command("TbAdd")->trigger();
        // sectionOfKey gives the section for a key from its form, and is used here and for the
        // removal below.
        QVERIFY(IniFile(project).valueExists(projects::sectionOfKey(key), key));

        // Close all and reopen: a project holding control characters must read back with the same
        // key in its tree.
        w_->CloseAll1Click();
        w_->OpenProject(project);
        QCOMPARE(w_->ProjectFile, project);
        QVERIFY(findNode(w_->TreeProj, key));
        // The removal succeeds only if the key on disk is exactly the one that was added.
        QVERIFY(projects::removeEntry(project, projects::sectionOfKey(key), key, nullptr));
        QVERIFY(ui.allAnswered());
    }

    // A project file deleted or replaced outside the program, or a name it
    // cannot hold: a warning that says so and that nothing was written,
    // not the offer of a bug report.
    void refusedWrites_data() {
        QTest::addColumn<QString>("change"); // to the project file: "deleted", "page" or ""
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        const QString gone = "] is gone; nothing was written.";
        QTest::newRow("deleted, Add File") << "deleted" << "TbAdd" << "Error adding file" << gone;
        QTest::newRow("deleted, a member opened") << "deleted" << "tree" << "Error opening file" << gone;
        QTest::newRow("deleted, Save Project As") << "deleted" << "SaveProjectAs1" << "Error saving project" << gone;
        // The Remove dialog's handler picks a row and then deletes the project file before
        // clicking, so the removal finds the file gone.
        QTest::newRow("deleted while the Remove dialog is up")
            << "deleted in the dialog" << "TbMinus" << "Error removing file" << gone;
        QTest::newRow("a page in its place, Add File")
            << "page" << "TbAdd" << "Error adding file" << "no longer holds a Quillomatic project; nothing was written";
        QTest::newRow("a line break in the name, Add File")
            << "" << "TbAdd" << "Error adding file" << "its name holds a line break, which a project file cannot hold. "
                                                       "Nothing was written.";
    }
    void refusedWrites() {
        QFETCH(QString, change);
        QFETCH(QString, action);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        const QString project = openSite();
        writeFile(path("site/index.html"), "page");
        // index.html is opened with the flag set, so the add question is not asked.
        w_->AddingFromProject = true;
        w_->OpenDocument(path("site/index.html"));
        w_->AddingFromProject = false;
        // The row with no change adds a file whose name holds a line break; the other rows add
        // menu.js.
        const QString file = path(change.isEmpty() ? "two\nlines.js" : "menu.js");
        writeFile(file, "x");
        if (change == "deleted")
            QVERIFY(QFile::remove(project));
        else if (change == "page")
            writeFile(project, "<HTML></HTML>\r\n");
        // Taken after the change; rows whose project still exists must end with exactly these
        // bytes.
        const QByteArray before = readFile(project);

        ScriptedUi ui;
        if (action == "TbAdd")
            ui.expectOpenFile(file);
        if (action == "TbMinus")
            ui.expectDialog(
                [&](QDialog& d) {
                    auto& rem = static_cast<TFormRem&>(d);
                    rem.ListBox1->setCurrentRow(0);
                    QFile::remove(project);
                    rem.Button1->click();
                    return d.result();
                },
                "FormRem");
        // Every row expects one Ok warning whose text holds the row's message.
        ui.expectMessage(Ui::Ok, text);
        if (action == "tree") {
            w_->TreeProj->setCurrentItem(findNode(w_->TreeProj, "index.html"));
            w_->TreeProjDblClick();
        } else {
            w_->Command(action)->trigger();
        }
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.asked().last().caption, caption);
        QCOMPARE(ui.asked().last().icon, Ui::Icon::Warning);
        if (change.startsWith("deleted"))
            QVERIFY(!QFile::exists(project));
        else
            QCOMPARE(readFile(project), before);
        // No copy reaches js-bin in any row, so each refusal comes before any copying.
        QCOMPARE(QDir(path("site/js-bin")).entryList(QDir::Files), QStringList());
        QCOMPARE(w_->ProjectFile, project);
    }

    // The copy becomes the open project; its entries are not rewritten.
    void saveProjectAs() {
        const QString project = openSite();
        const QByteArray bytes = readFile(project);
        ScriptedUi ui;
        // SaveProjectAs2 is answered with the project's own path, and saving onto itself leaves
        // its bytes unchanged. SaveProjectAs1 then saves to copy.qpj.
        ui.expectSaveFile(project).expectSaveFile(path("copy.qpj"));
        w_->Command("SaveProjectAs2")->trigger();
        QCOMPARE(readFile(project), bytes);
        w_->Command("SaveProjectAs1")->trigger();
        QCOMPARE(readFile(path("copy.qpj")), bytes);
        QCOMPARE(w_->ProjectFile, path("copy.qpj"));
        QCOMPARE(w_->windowTitle(), "Quillomatic " + path("copy.qpj"));
        QCOMPARE(w_->Command("Recent1")->text(), path("copy.qpj"));
        QCOMPARE(w_->TreeProj->topLevelItem(0)->text(0), "copy.qpj");
        // Later members go to the copy only, keyed from its folder.
        writeFile(path("site/index.html"), "x");
        w_->AddFileToProject(path("site/index.html"));
        QCOMPARE(readFile(project), bytes);
        // copy.qpj lies in the test folder, one level above site, so the member's key becomes
        // site/index.html.
        QVERIFY(IniFile(path("copy.qpj")).valueExists("HTM/HTML Files", "site/index.html"));

        // A name typed without an extension gets the project's.
        ui.expectSaveFile(path("typed"));
        w_->Command("SaveProjectAs1")->trigger();
        QCOMPARE(w_->ProjectFile, path("typed.qpj"));
        QCOMPARE(readFile(path("typed.qpj")), readFile(path("copy.qpj")));

        // Saved under another name, it could never open again as a project.
        ui.expectSaveFile(path("copy.html"));
        // A name ending in .html is refused with a message; nothing is written and typed.qpj stays
        // open.
        ui.expectMessage(Ui::Ok, "a project file's name ends in \".qpj\"");
        w_->Command("SaveProjectAs1")->trigger();
        QVERIFY(ui.allAnswered());
        QVERIFY(!QFile::exists(path("copy.html")));
        QCOMPARE(w_->ProjectFile, path("typed.qpj"));
    }
};

static int projectsMain(int argc, char** argv) {
    QApplication app(argc, argv);
    TestProjectRules rules;
    TestProjectWindow window;
    // Bitwise OR runs both suites, unlike logical OR, and gives a non-zero exit code if either one
    // fails.
    return QTest::qExec(&rules, argc, argv) | QTest::qExec(&window, argc, argv);
}
OLV_TEST_SUITE_MAIN(projectsMain)

#include "tst_projects.moc"
