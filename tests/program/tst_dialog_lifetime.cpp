// Deleting the main window while a command's dialog is shown, for every
// launcher of Quillomatic: the dialog goes with the window, and the command
// returns touching nothing of either. Run under AddressSanitizer, a dialog
// deleted twice, or any touch of the deleted window, fails the suite.

#include "frame/CommandMap.h"
#include "frame/MDIFrame.h"
#include "frame/Projects.h"
#include "frame/Startup.h"
#include "frame/app/ProgramLaunchers.h"
#include "tests/support/DeletingUi.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// Commands that show no dialog of their own: editing, viewing, files and
// their questions, outside programs, help, custom buttons, bookmarks.
const QStringList kNoDialog{
    "Exit1Click", "LeftPanel1Click", "TopTabs1Click", "FileToolbar1Click", "ProjectToolbar1Click",
    "EditToolbar1Click", "BrowseToolbar1Click", "HelpContents1Click", "HelpIndex1Click", "SearchHelp1Click",
    "OlvendraWeb1Click", "Open1Click", "Save1Click", "SaveAs1Click", "SaveAll1Click", "Close1Click",
    "CloseAll1Click", "HTMLFile1Click", "JavaScriptFile1Click", "StyleSheet1Click", "OpenProject1Click",
    "SaveProjectAs1Click", "TbAddClick", "TBReadyClick", "DefaultBrowser1Click", "TbDefBClick",
    "InternalFTP1Click", "Find1Click", "Replace1Click", "Undo1Click", "Redo1Click", "Cut1Click", "Copy1Click",
    "Paste1Click", "Delete1Click", "SelectAll1Click", "BookMarkClick", "HB1Click", "HB2Click", "HB3Click",
    "HB4Click", "HB5Click", "HB6Click"};
// Numbered families without a dialog: their handlers start so, then a digit.
const QStringList kNoDialogFamilies{"Recent", "CH", "CJ", "BookMark", "Boomark", "Bookmark"};

bool showsNoDialog(const QString& handler) {
    if (kNoDialog.contains(handler))
        return true;
    for (const QString& family : kNoDialogFamilies)
        if (handler.startsWith(family) && handler.at(family.size()).isDigit())
            return true;
    return false;
}

// A node of each kind of dialog the two trees open: a tag's attributes;
// a prompt, a new array, and each builder of the JavaScript tree.
struct TreeNode {
    const char* tree;
    const char* text;
};
const TreeNode kTreeNodes[] = {
    {"TreeHTML", "Anchor"},
    {"TreeJava", "Create Object"},
    {"TreeJava", "open()"},
    {"TreeJava", "if Statement"},
    {"TreeJava", "New Array()"},
    {"TreeJava", "date(yy,mm,dd)"},
    {"TreeJava", "Document Write"},
};

// A dialog opened from another: the window goes while both are shown.
struct Nested {
    const char* name;
    const char* tree;    // the tree whose node opens the first dialog, or
    const char* command; // the command that does
    const char* first;   // the first dialog
    void (*open)(QDialog& first);
    const char* second; // the dialog the window goes during
};
const Nested kNested[] = {
    {"tag's image picker", "TreeHTML", "Image", "AttForm",
     [](QDialog& tag) { tag.findChild<QPushButton*>("B5")->click(); }, "ImageForm"},
    {"table wizard's row", nullptr, "HB16", "FormTableWiz",
     [](QDialog& wizard) {
         auto* rows = wizard.findChild<QTableView*>("GridR");
         Q_EMIT rows->doubleClicked(rows->model()->index(0, 0));
     },
     "FormRowAtt"},
    {"form wizard's field", nullptr, "HB17", "FormWiz",
     [](QDialog& wizard) { wizard.findChild<QAction*>("TBText")->trigger(); }, "FormInputText"},
};

// Each kind of box that the real Ui shows, reached as the author reaches
// it: the window goes while it is up.
struct RealBox {
    const char* name;
    const char* handler; // the command that shows it, or the dialog it is opened from
    const char* box;     // the class of the box
    void (*before)(const QString& page); // or nullptr
    void (*open)(QWidget& dialog);       // opens the box from the command's dialog, or nullptr
};
const RealBox kRealBoxes[] = {
    {"message box", "TBReadyClick", "QMessageBox", nullptr, nullptr},
    {"input box", "BookMarkClick", "QInputDialog", nullptr, nullptr},
    {"open dialog", "OpenProject1Click", "QFileDialog", nullptr, nullptr},
    {"save dialog", "HTMLFile1Click", "QFileDialog", nullptr, nullptr},
    {"colour dialog from the page wizard", "ProjWizardClick", "QColorDialog", nullptr,
     [](QWidget& wizard) { wizard.findChild<QPushButton*>("ButBGCL")->click(); }},
    // A page that can no longer be written where it was: the application
    // error's question.
    {"application error", "Save1Click", "QMessageBox",
     [](const QString& page) { QVERIFY(QFile::remove(page) && QDir().mkdir(page)); }, nullptr},
};

const char* kPage = "<HTML>\r\n<HEAD>\r\n<TITLE>Page</TITLE>\r\n</HEAD>\r\n<BODY>\r\nHello there\r\n</BODY>\r\n</HTML>\r\n";

} // namespace

class TestDialogLifetime : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config_, files_;
    QPointer<TFrameForm> window_;

    // The program's window as it starts, with a site project and a page
    // open, part of its text selected: every command can reach its dialog.
    void openWindow() {
        startup::createWholeRunForms(programLaunchers());
        window_ = FrameForm;
        const QString project = files_->filePath("site/site.qpj");
        for (const char* sub : {"site/js-bin", "site/images", "site/cgi-bin"})
            QVERIFY(QDir(files_->path()).mkpath(QLatin1String(sub)));
        QString error;
        QVERIFY2(projects::writeNewProject(project, "http://example.com/", &error), qPrintable(error));
        window_->OpenProject(project);
        const QString page = files_->filePath("site/index.html");
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kPage) > 0);
        file.close();
        window_->AddingFromProject = true; // no question
        window_->OpenDocument(page);
        window_->AddingFromProject = false;
        window_->SelectRange(60, 5);
    }

    // A double-click on the node of this text.
    std::function<void()> doubleClick(const QString& tree, const QString& text) {
        auto* widget = window_->findChild<QTreeWidget*>(tree);
        const QList<QTreeWidgetItem*> found =
            widget ? widget->findItems(text, Qt::MatchExactly | Qt::MatchRecursive) : QList<QTreeWidgetItem*>();
        if (found.isEmpty()) {
            QTest::qFail(qPrintable("no node " + text + " in " + tree), __FILE__, __LINE__);
            return [] {};
        }
        return [widget, item = found.first()] { Q_EMIT widget->itemDoubleClicked(item, 0); };
    }

    // Runs the command through run with the window deleted while its
    // dialog is shown.
    void deleteDuringDialog(bool hasDialog, const std::function<void()>& run,
                            const Nested* nested = nullptr) {
        testsupport::DeletingUi ui(window_);
        if (nested)
            ui.openFrom(nested->first, nested->open);
        run();
        if (!hasDialog) {
            QVERIFY2(ui.shown.isEmpty(), qPrintable("a dialog, " + ui.shown + ", not in the table"));
            return;
        }
        QVERIFY2(!ui.shown.isEmpty(), "the command showed no dialog");
        if (nested)
            QCOMPARE(ui.shown, nested->second);
        QVERIFY(!window_);
        QVERIFY2(ui.afterwards.isEmpty(), qPrintable("asked after the window went: " + ui.afterwards.join(", ")));
    }

private slots:
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        files_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
        openWindow();
    }
    void cleanup() { delete window_.data(); }

    void commands_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasDialog");
        QStringList handlers = programLaunchers().handlers();
        handlers.sort();
        for (const QString& handler : handlers)
            for (const platform::Row& row : frame::table())
                if (handler == QLatin1String(row.handler)) {
                    QTest::newRow(row.handler) << QString::fromLatin1(row.name) << !showsNoDialog(handler);
                    break;
                }
    }
    void commands() {
        QFETCH(QString, name);
        QFETCH(bool, hasDialog);
        const testsupport::RecordingShell shell;
        const testsupport::RecordingHelp help;
        QAction* command = window_->Command(name);
        QVERIFY(command);
        QVERIFY(command->isEnabled() || !hasDialog);
        deleteDuringDialog(hasDialog, [command] { command->trigger(); });
    }

    void treeNodes_data() {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("text");
        for (const TreeNode& node : kTreeNodes)
            QTest::addRow("%s %s", node.tree, node.text) << node.tree << node.text;
    }
    void treeNodes() {
        QFETCH(QString, tree);
        QFETCH(QString, text);
        deleteDuringDialog(true, doubleClick(tree, text));
    }

    // Through Qt's own boxes: each must be a box of the heap that goes with
    // its window, and the command must touch nothing afterwards.
    void realBoxes_data() {
        QTest::addColumn<int>("index");
        for (const RealBox& b : kRealBoxes)
            QTest::newRow(b.name) << int(&b - kRealBoxes);
    }
    void realBoxes() {
        QFETCH(int, index);
        const RealBox& b = kRealBoxes[index];
        if (b.before)
            b.before(files_->filePath("site/index.html"));
        QAction* command = nullptr;
        for (const platform::Row& row : frame::table())
            if (!command && qstrcmp(row.handler, b.handler) == 0)
                command = window_->Command(QLatin1String(row.name));
        QVERIFY(command && command->isEnabled());
        QList<testsupport::DeletingDuringBox::Step> steps;
        if (b.open)
            steps << b.open;
        testsupport::DeletingDuringBox deleting(window_, steps);
        command->trigger();
        QCOMPARE(deleting.shown, QString::fromLatin1(b.box));
        QVERIFY(!window_);
        QVERIFY2(deleting.afterwards.isEmpty(),
                 qPrintable("shown after the window went: " + deleting.afterwards.join(", ")));
    }

    void nestedDialogs_data() {
        QTest::addColumn<int>("index");
        for (const Nested& n : kNested)
            QTest::newRow(n.name) << int(&n - kNested);
    }
    void nestedDialogs() {
        QFETCH(int, index);
        const Nested& n = kNested[index];
        QAction* command = n.tree ? nullptr : window_->Command(QLatin1String(n.command));
        deleteDuringDialog(true, n.tree ? doubleClick(n.tree, n.command) : [command] { command->trigger(); }, &n);
    }
};

OLV_TEST_MAIN(TestDialogLifetime)
#include "tst_dialog_lifetime.moc"
