#include "frame/ImageForm.h"
#include "frame/MDIFrame.h"
#include "frame/NewHTMLwiz.h"
#include "frame/Projects.h"
#include "platform/IniFile.h"
#include "platform/ShellFolderTree.h"
#include "editor/SyntaxMemo.h"
#include "WindowFixture.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using platform::IniFile;
using platform::Ui;
using testsupport::readFile;
using testsupport::ScriptedUi;
using testsupport::writeFile;

Q_DECLARE_METATYPE(pagewizard::Answers)

namespace {

// How long the folder tree may take to read and lay out folders in its
// own thread: a second or two here, over 6 s on two cores loaded many
// times over.
constexpr int kSettles = 60000;

const QString kTail = "</HEAD>\r\n<BODY>\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n"
                      "<!--End of document-->\r\n";

// Steps through the wizard's pages with Next and notes which of Back,
// Next and Finish are enabled on each ("BNF" all three, "-" for one off).
QString walk(TNewHWiz& wizard) {
    QString states;
    for (int page = 0;; ++page) {
        states += QString(wizard.BackB->isEnabled() ? "B" : "-") + (wizard.NextB->isEnabled() ? "N" : "-")
                  + (wizard.FinishB->isEnabled() ? "F" : "-") + " ";
        if (!wizard.NextB->isEnabled())
            return states.trimmed();
        wizard.NextB->click();
    }
}

// "" when the current folder's name shows whole in the tree, else where it
// lies and where the tree shows.
QString nameCut(const ShellFolderTree& tree) {
    const QModelIndex current = tree.currentIndex();
    const QRect item = tree.visualRect(current);
    const QRect name(item.topLeft(), QSize(tree.sizeHintForIndex(current).width(), item.height()));
    if (tree.viewport()->rect().contains(name))
        return QString();
    return QStringLiteral("%1 takes %2 to %3, the tree shows 0 to %4")
        .arg(current.data().toString())
        .arg(name.left())
        .arg(name.right())
        .arg(tree.viewport()->width() - 1);
}

// As nameCut, sideways alone.
QString sidewaysCut(const ShellFolderTree& tree) {
    const QModelIndex current = tree.currentIndex();
    const int left = tree.visualRect(current).left(), right = left + tree.sizeHintForIndex(current).width() - 1;
    if (left >= 0 && right < tree.viewport()->width())
        return QString();
    return QStringLiteral("%1 takes %2 to %3, the tree shows 0 to %4")
        .arg(current.data().toString())
        .arg(left)
        .arg(right)
        .arg(tree.viewport()->width() - 1);
}

} // namespace

// The HTML Page Wizard: its page text, its pages and buttons, and what
// Finish makes of the answers inside and outside a project.
class TestPageWizard : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowFixture> f_;
    TFrameForm* w_ = nullptr;

    QString path(const QString& name) const { return f_->path(name); }

    // File > New > HTML Wizard, turned to its last page, where work gets
    // its folder tree; then Cancel.
    void onFolderPage(const std::function<void(ShellFolderTree&)>& work) {
        ScriptedUi ui;
        ui.expectDialog(
            [&](QDialog& d) {
                auto& wizard = static_cast<TNewHWiz&>(d);
                wizard.show();
                [&] {
                    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
                    while (wizard.NextB->isEnabled())
                        QTest::mouseClick(wizard.NextB, Qt::LeftButton);
                    work(*wizard.DirBox1);
                }();
                wizard.CancelB->click();
                return d.result();
            },
            "NewHWiz");
        w_->Command("ProjWizard")->trigger();
        QVERIFY(ui.allAnswered());
    }

private slots:
    void init() {
        f_ = std::make_unique<WindowFixture>();
        w_ = f_->window;
        ImageForm = new TImageForm(w_);
        ImageForm->projectFile = [this] { return w_->ProjectFile; };
    }
    void cleanup() { f_.reset(); }

    void buildPage_data() {
        QTest::addColumn<pagewizard::Answers>("answers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("copyImage");
        QTest::addColumn<bool>("copyScript");
        QTest::addColumn<bool>("missingSource");
        using pagewizard::Script;
        const QString meta = "<META name=\"Generator\" content=\"Quillomatic 3.0\">\r\n";

        QTest::newRow("no answers") << pagewizard::Answers{}
                                    << "<HTML>\r\n<HEAD>\r\n" + meta + "<TITLE>Title Goes Here</TITLE>\r\n\r\n"
                                           + kTail
                                    << false << false << false;

        pagewizard::Answers all;
        all.title = " My <Shop> ";
        all.image = "bg.gif";
        all.bgColor = "#FF8000";
        all.textColor = "red";
        all.linkColor = "#0000FF";
        all.alinkColor = "a";
        all.vlinkColor = "v";
        all.script = Script::Tag;
        QTest::newRow("every box, a script tag")
            << all
            << "<HTML>\r\n<HEAD>\r\n" + meta + "<TITLE> My <Shop> </TITLE>\r\n"
                   "<SCRIPT Language=\"JavaScript\">\r\n\r\n\r\n\r\n\r\n\r\n</SCRIPT>\r\n"
                   "</HEAD>\r\n<BODY background=\"bg.gif\" bgcolor=\"#FF8000\" text=\"red\" "
                   "link=\"#0000FF\" alink=\"a\" vlink=\"v\">\r\n" + kTail.mid(17)
            << true << false << false;

        pagewizard::Answers project;
        project.projectOpen = true;
        project.projectRoot = "file:///tmp/Shop/";
        project.script = Script::Source;
        project.scriptFile = "menu.js";
        project.vlinkColor = "#800080";
        QTest::newRow("source file in a project")
            << project
            << "<HTML>\r\n<HEAD>\r\n<Base href=\"file:///tmp/Shop/\">\r\n" + meta
                   + "<TITLE>Title Goes Here</TITLE>\r\n"
                     "<SCRIPT Language=\"JavaScript\" src=\"js-bin/menu.js\">\r\n</SCRIPT>\r\n"
                     "</HEAD>\r\n<BODY vlink=\"#800080\">\r\n" + kTail.mid(17)
            << false << true << false;

        pagewizard::Answers missing;
        missing.script = Script::Source;
        QTest::newRow("source file asked for, none given")
            << missing << "<HTML>\r\n<HEAD>\r\n" + meta + "<TITLE>Title Goes Here</TITLE>\r\n" + kTail
            << false << false << true;
    }
    void buildPage() {
        QFETCH(pagewizard::Answers, answers);
        QFETCH(QString, text);
        QFETCH(bool, copyImage);
        QFETCH(bool, copyScript);
        QFETCH(bool, missingSource);
        const pagewizard::Page page = pagewizard::buildPage(answers);
        QCOMPARE(page.text, text);
        QCOMPARE(page.copyImage, copyImage);
        QCOMPARE(page.copyScript, copyScript);
        QCOMPARE(page.missingSource, missingSource);
    }

    // Without a project: the wizard starts in the explorer's folder, its
    // buttons follow the pages, and Finish makes the 20-line page.
    void plainPage() {
        QString states, start;
        ScriptedUi ui;
        ui.expectDialog(
              [&](QDialog& d) {
                  auto& wizard = static_cast<TNewHWiz&>(d);
                  start = wizard.EditDir->text();
                  wizard.ButBGCL->click();
                  wizard.ButBGCL->click(); // Cancel empties the box again
                  wizard.ButTCL->click();
                  wizard.Radio3->click();
                  const bool sourceOn = wizard.EditJS->isEnabled() && wizard.ButJS->isEnabled();
                  wizard.EditJS->setText("typed.js");
                  wizard.Radio1->click();
                  states = walk(wizard);
                  states += sourceOn && wizard.EditJS->text().isEmpty() && !wizard.EditJS->isEnabled()
                                ? " radios"
                                : " radios?";
                  wizard.BackB->click();
                  states += wizard.FinishB->isEnabled() ? " back?" : " back";
                  wizard.NextB->click();
                  wizard.EditName->setText("index.html");
                  wizard.FinishB->click();
                  return d.result();
              },
              "NewHWiz")
            .expectColor(QColor(255, 128, 0))
            .expectColor(std::nullopt)
            .expectColor(QColor(0, 0, 128));
        w_->Command("TbNew")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(start, f_->files.path());
        QCOMPARE(states, "-N- BN- BN- BN- B-F radios back");

        // A name typed with its extension gets another one.
        const QString file = path("index.html.html");
        QCOMPARE(readFile(file),
                 "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Final//EN\">\r\n"
                 "<!-- This document created by Quillomatic 3.1 (c) 2000 Olvendra -->\r\n"
                 "<HTML>\r\n<HEAD>\r\n<META name=\"Generator\" content=\"Quillomatic 3.0\">\r\n"
                 "<TITLE>Title Goes Here</TITLE>\r\n\r\n</HEAD>\r\n<BODY text=\"#000080\">\r\n"
                 "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n<!--End of document-->\r\n");
        QCOMPARE(w_->CurrentFile->path(), file);
        QCOMPARE(w_->Editor->caretPosition(), 0);
        QVERIFY(!w_->Editor->isModified());
    }

    // What Finish refuses; the wizard stays open on its page each time.
    void finishRefused_data() {
        QTest::addColumn<QString>("folder"); // under the test folder
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "site" << "" << "You must enter a name for the file!";
        QTest::newRow("no folder") << "" << "index" << "You must enter a path for the file to be saved in!";
        QTest::newRow("two levels to make") << "a/b" << "index" << "Cannot create ";
        QTest::newRow("page exists") << "site" << "index" << "That File already exists!";
    }
    void finishRefused() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QVERIFY(QDir(f_->files.path()).mkpath("site"));
        writeFile(path("site/index.html"), "mine");
        const QString dir = folder.isEmpty() ? QString() : path(folder);

        TNewHWiz wizard(w_);
        wizard.show();
        wizard.PageControl->setCurrentIndex(4);
        wizard.EditDir->setText(dir);
        wizard.EditName->setText(name);
        ScriptedUi ui;
        ui.expectPlainMessage(message == "Cannot create " ? message + dir : message);
        wizard.FinishB->click();
        QVERIFY(ui.allAnswered());
        QVERIFY(wizard.isVisible());
        QCOMPARE(wizard.PageControl->currentIndex(), 4);
        QCOMPARE(w_->DocumentCount(), 0);
        QCOMPARE(readFile(path("site/index.html")), "mine");
        QCOMPARE(wizard.EditDir->text(), dir);
    }

    // The last page's folder tree takes the page's height beside the boxes,
    // not a fixed strip of a few lines.
    void folderTreeFillsItsPage() {
        TNewHWiz wizard(w_);
        wizard.show();
        wizard.PageControl->setCurrentIndex(4);
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        const QWidget* page = wizard.PageControl->currentWidget();
        QVERIFY(wizard.DirBox1->height() >= page->height() * 3 / 4);
        QVERIFY(wizard.DirBox1->height() >= 8 * wizard.DirBox1->fontMetrics().height());
    }

    // On the last page of File > New > HTML Wizard the tree shows the
    // folder chosen in the explorer with its name whole, start to end.
    void folderTreeShowsTheFolderWhole() {
        const QString folder = path("Shop/Summer Collection");
        QVERIFY(QDir().mkpath(folder));
        w_->SelectFolder(folder);
        onFolderPage([&](ShellFolderTree& tree) {
            QCOMPARE(tree.selectedFolder(), folder);
            QTRY_COMPARE_WITH_TIMEOUT(nameCut(tree), QString(), kSettles);
        });
    }

    void deepFolderShowsWhole_data() {
        QTest::addColumn<bool>("large");
        QTest::newRow("default font") << false;
        QTest::newRow("large font") << true;
    }
    // A folder seven levels below the explorer's, reached in the tree by
    // the keys and then clicked: each folder that is opened or selected
    // shows its name whole, the tree scrolling sideways to it.
    void deepFolderShowsWhole() {
        QFETCH(bool, large);
        const testsupport::LargeFont font(large);
        QStringList levels{"Archive", "Clients", "Northwind Trading", "Accounts", "Year 2026", "Quarter Four"};
        levels << "Quarterly Reports 2026 Final";
        QVERIFY(QDir().mkpath(path("site/" + levels.join('/'))));
        w_->SelectFolder(path("site"));
        onFolderPage([&](ShellFolderTree& tree) {
            QCOMPARE(tree.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
            QTRY_COMPARE_WITH_TIMEOUT(tree.selectedFolder(), path("site"), kSettles);
            QString folder = path("site");
            for (const QString& level : levels) {
                if (!tree.isExpanded(tree.currentIndex())) {
                    QTest::keyClick(&tree, Qt::Key_Right); // opens it
                    QTRY_VERIFY_WITH_TIMEOUT(tree.isExpanded(tree.currentIndex()), kSettles);
                    QTRY_COMPARE_WITH_TIMEOUT(nameCut(tree), QString(), kSettles);
                }
                folder += "/" + level;
                QTRY_VERIFY_WITH_TIMEOUT(
                    [&] {
                        QTest::keyClick(&tree, Qt::Key_Right); // to its first folder
                        return tree.selectedFolder() == folder;
                    }(),
                    kSettles);
                QTRY_COMPARE_WITH_TIMEOUT(nameCut(tree), QString(), kSettles);
            }
            QVERIFY(tree.horizontalScrollBar()->isVisible() && tree.horizontalScrollBar()->value() > 0);
            // Back to the folder above, then the last one clicked where it
            // shows: under that one, its start in view.
            QTest::keyClick(&tree, Qt::Key_Left);
            QCOMPARE(tree.selectedFolder(), path("site/" + levels.mid(0, levels.size() - 1).join('/')));
            QTRY_COMPARE_WITH_TIMEOUT(nameCut(tree), QString(), kSettles);
            const QRect above = tree.visualRect(tree.currentIndex());
            const QModelIndex last = tree.indexAt(above.center() + QPoint(0, above.height()));
            QCOMPARE(last.data().toString(), levels.last());
            const QRect shown = tree.visualRect(last).intersected(tree.viewport()->rect());
            QVERIFY(shown.width() > 4);
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(shown.left() + 2, shown.center().y()));
            QCOMPARE(tree.selectedFolder(), folder);
            QTRY_COMPARE_WITH_TIMEOUT(nameCut(tree), QString(), kSettles);
            // Once the view has told the click from a double click, and
            // after a click on it again: its name stays whole sideways.
            // (Folders that the model reads meanwhile, beside the test's in
            // the temporary folder, may push it up or down.)
            const int told = QApplication::doubleClickInterval() + 500;
            QTest::qWait(told);
            QCOMPARE(sidewaysCut(tree), QString());
            const QRect row = tree.visualRect(tree.currentIndex());
            if (!tree.viewport()->rect().contains(row.center()))
                tree.scrollTo(tree.currentIndex());
            const QRect current = tree.visualRect(tree.currentIndex()).intersected(tree.viewport()->rect());
            QVERIFY(current.width() > 4);
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, current.center());
            QCOMPARE(tree.selectedFolder(), folder);
            QTest::qWait(told);
            QCOMPARE(sidewaysCut(tree), QString());
        });
    }

    void keyedFolderStaysInViewAsFoldersCome_data() {
        QTest::addColumn<bool>("large");
        QTest::newRow("default font") << false;
        QTest::newRow("large font") << true;
    }
    // The folder reached by the keys stays whole in view, in the room the
    // scroll bars leave, as folders come and go above it, beside the
    // site's (another program's, say), and as the tree narrows, whatever
    // the font: also where the sideways scroll bar comes then (a folder
    // that comes widens the tree's column) and takes the room of the last
    // row, where the folder is.
    void keyedFolderStaysInViewAsFoldersCome() {
        QFETCH(bool, large);
        const testsupport::LargeFont font(large);
        QVERIFY(QDir().mkpath(path("site/Pages/Drafts")));
        const QString beside = QFileInfo(path("site")).absolutePath();
        for (int i = 0; i < 40; ++i)
            QVERIFY(QDir().mkpath(beside + QString("/aaa %1").arg(i, 2, 10, QLatin1Char('0'))));
        w_->SelectFolder(path("site"));
        onFolderPage([&](ShellFolderTree& tree) {
            QTRY_COMPARE_WITH_TIMEOUT(tree.selectedFolder(), path("site"), kSettles);
            for (const QString& folder : {path("site/Pages"), path("site/Pages/Drafts")})
                QTRY_VERIFY_WITH_TIMEOUT(
                    [&] {
                        QTest::keyClick(&tree, Qt::Key_Right); // opens it, then to its first folder
                        return tree.selectedFolder() == folder;
                    }(),
                    kSettles);
            QTRY_COMPARE_WITH_TIMEOUT(nameCut(tree), QString(), kSettles);
            // The tree as wide as its column, with a room for rows whose
            // last row, whole, would go half under a sideways scroll bar.
            const int bar = tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &tree);
            const int row = tree.visualRect(tree.currentIndex()).height();
            tree.setFixedWidth(tree.width() + tree.columnWidth(0) + bar - tree.viewport()->width());
            QTRY_VERIFY_WITH_TIMEOUT(!tree.horizontalScrollBar()->isVisible(), kSettles);
            const int rows = tree.viewport()->height() / row;
            tree.setFixedHeight(tree.height() + rows * row + bar / 2 - tree.viewport()->height());
            QTRY_COMPARE_WITH_TIMEOUT(tree.viewport()->height(), rows * row + bar / 2, kSettles);
            // The folder brought up from below by the keys: the last row.
            const auto toTheLastRow = [&] {
                tree.verticalScrollBar()->setValue(tree.verticalScrollBar()->value() - rows);
                QTest::keyClick(&tree, Qt::Key_Up);
                QTest::keyClick(&tree, Qt::Key_Down);
                QCOMPARE(tree.selectedFolder(), path("site/Pages/Drafts"));
                QTRY_COMPARE_WITH_TIMEOUT(nameCut(tree), QString(), kSettles);
                QVERIFY(tree.visualRect(tree.currentIndex()).bottom() >= tree.viewport()->height() - bar);
            };
            toTheLastRow();
            if (QTest::currentTestFailed())
                return;

            auto* model = static_cast<QFileSystemModel*>(tree.model());
            const int shown = model->rowCount(model->index(beside));
            // Each change judged as soon as it is seen: folders that come
            // and go in the temporary folder, as other programs run, would
            // have the folder placed anew meanwhile.
            QVERIFY(QDir().mkpath(beside + "/aaa " + QString(60, QLatin1Char('n'))));
            QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(model->index(beside)) == shown + 1
                                         && tree.horizontalScrollBar()->isVisible(),
                                     kSettles);
            QCOMPARE(nameCut(tree), QString());
            const QStringList come = QDir(beside).entryList({"aaa *"}, QDir::Dirs);
            for (const QString& name : come)
                QVERIFY(QDir(beside).rmdir(name));
            QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(model->index(beside)), shown - 40, kSettles);
            QCOMPARE(nameCut(tree), QString());

            // The tree narrowed, so that the sideways scroll bar comes.
            QTRY_VERIFY_WITH_TIMEOUT(!tree.horizontalScrollBar()->isVisible(), kSettles);
            toTheLastRow();
            tree.setFixedWidth(tree.width() - tree.viewport()->width() / 3);
            QTRY_VERIFY_WITH_TIMEOUT(tree.horizontalScrollBar()->isVisible(), kSettles);
            QCOMPARE(nameCut(tree), QString());
            QCOMPARE(tree.selectedFolder(), path("site/Pages/Drafts"));
        });
    }

    // Inside a project the chosen picture and library join the project
    // before the page does; the picture is filed again once the page exists,
    // without a question.
    void supportFilesInProject() {
        QVERIFY(QDir(f_->files.path()).mkpath("e"));
        const QString project = f_->openSite("file://" + path("site") + "/");
        writeFile(path("e/menu.js"), "// menu");
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(path("e/logo.bmp"), "BMP"));

        ScriptedUi ui;
        QString start;
        ui.expectDialog(
              [&](QDialog& d) {
                  auto& wizard = static_cast<TNewHWiz&>(d);
                  start = wizard.EditDir->text();
                  wizard.BrowseBut->click();
                  wizard.Radio3->click();
                  wizard.ButJS->click();
                  wizard.PageControl->setCurrentIndex(4);
                  wizard.EditName->setText("index");
                  wizard.FinishB->click();
                  return d.result();
              },
              "NewHWiz")
            .expectDialog([this](QDialog&) {
                ImageForm->SelectFolder(path("e"));
                ImageForm->LoadImageA(path("e/logo.bmp"));
                [] { QTRY_VERIFY_WITH_TIMEOUT(!ImageForm->pictureComing(), kSettles); }();
                ImageForm->findChild<QPushButton*>("ButtonOK")->click();
                return int(QDialog::Accepted);
            })
            .expectOpenFile(path("e/menu.js"));
        w_->Command("ProjWizard")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(start, path("site"));

        const QByteArray page = readFile(path("site/index.html"));
        QVERIFY(page.contains("<SCRIPT Language=\"JavaScript\" src=\"js-bin/menu.js\">\r\n</SCRIPT>\r\n"));
        QVERIFY(page.contains("<BODY background=\"images/logo.bmp\">\r\n"));
        QCOMPARE(readFile(path("site/js-bin/menu.js")), "// menu");
        QCOMPARE(readFile(path("site/images/logo.bmp")), readFile(path("e/logo.bmp")));
        // Sections appear in the order their first member came.
        const IniFile ini(project);
        QCOMPARE(ini.sections(), QStringList({"Main Directory", "Root Directory", "Name", "Image Files",
                                              "JS/CSS Files", "HTM/HTML Files"}));
        QCOMPARE(ini.sectionValues("HTM/HTML Files"), QStringList{"index.html=" + path("site/index.html")});
        QCOMPARE(ini.sectionKeys("Image Files"), QStringList{"images/logo.bmp"});
    }

    // Without a project a chosen support file is offered for the folder of
    // the document current at Finish; the picture once more for the page's.
    void supportFilesWithoutProject() {
        QVERIFY(QDir(f_->files.path()).mkpath("other") && QDir(f_->files.path()).mkpath("e"));
        writeFile(path("e/menu.js"), "// menu");
        writeFile(path("e/logo.gif"), "GIF89a");
        writeFile(path("other/doc.html"), "doc");
        auto finish = [this](TNewHWiz& wizard, const QString& name) {
            wizard.Editimg->setText("logo.gif");
            wizard.ImageFilePath = path("e/logo.gif");
            wizard.Radio3->click();
            wizard.EditJS->setText("menu.js");
            wizard.ScriptFilePath = path("e/menu.js");
            wizard.PageControl->setCurrentIndex(4);
            wizard.EditDir->setText(path("pages"));
            wizard.EditName->setText(name);
            wizard.FinishB->click();
        };

        // No document open: the picture once, after the page exists, into
        // the new "pages" folder; the library not at all.
        ScriptedUi ui;
        ui.expectDialog(
              [&](QDialog& d) {
                  finish(static_cast<TNewHWiz&>(d), "one");
                  return d.result();
              },
              "NewHWiz")
            .expectMessage(Ui::Yes, "Would you like to copy [logo.gif] to your working directory?");
        w_->ProjWizardClick();
        QCOMPARE(readFile(path("pages/logo.gif")), "GIF89a");
        QVERIFY(!QFile::exists(path("pages/menu.js")));

        // Another document open: both are offered for its folder first.
        w_->CloseAll1Click();
        w_->OpenDocument(path("other/doc.html"));
        QFile::remove(path("pages/logo.gif"));
        ui.expectDialog(
              [&](QDialog& d) {
                  finish(static_cast<TNewHWiz&>(d), "two");
                  return d.result();
              },
              "NewHWiz")
            .expectMessage(Ui::No, "[logo.gif]")
            .expectMessage(Ui::Yes, "[menu.js]")
            .expectMessage(Ui::No, "[logo.gif]");
        w_->ProjWizardClick();
        QVERIFY(ui.allAnswered());
        QCOMPARE(readFile(path("other/menu.js")), "// menu");
        QVERIFY(!QFile::exists(path("other/logo.gif")) && !QFile::exists(path("pages/logo.gif")));
        QCOMPARE(w_->CurrentFile->path(), path("pages/two.html"));
    }
};

OLV_TEST_MAIN(TestPageWizard)
#include "tst_page_wizard.moc"
