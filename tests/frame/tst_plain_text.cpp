#include "frame/About.h"
#include "frame/EditorOptions.h"
#include "frame/Hproj.h"
#include "frame/NewHTMLwiz.h"
#include "frame/Remove.h"
#include "frame/Splash.h"
#include "editor/SyntaxMemo.h"
#include "platform/ElidedLabel.h"
#include "WindowFixture.h"
#include "tests/support/Files.h"
#include "tests/support/Suites.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

// Names, paths and designed texts that hold markup are shown as they are in
// Quillomatic's message boxes, labels and status panels, never drawn as
// markup.
class TestPlainText : public QObject {
    Q_OBJECT

    static QString unplainLabels(const QWidget& window) {
        QStringList found;
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (!label->text().isEmpty() && label->textFormat() != Qt::PlainText)
                found << label->objectName() + ": " + label->text();
        return found.join('\n');
    }

private slots:
    // Every label with a text, in the main window and each dialog of the frame.
    void everyLabelIsPlain() {
        WindowFixture f;
        TNewHWiz pageWizard;
        TFormHP newProject;
        TImageForm picker;
        TFormJSLib library;
        TFormRem remove;
        TFormAbout about;
        TFormEditorOptions options{EditorOptions()};
        TFormSplash splash;
        for (const QWidget* window : std::initializer_list<const QWidget*>{
                 f.window, &pageWizard, &newProject, &picker, &library, &remove, &about, &options, &splash})
            QVERIFY2(unplainLabels(*window).isEmpty(),
                     qPrintable(window->metaObject()->className() + QString(": ") + unplainLabels(*window)));

        // The page wizard's explanation that names a tag is shown whole.
        bool whole = false;
        for (const QLabel* label : pageWizard.findChildren<QLabel*>())
            whole |= label->text().endsWith("to use as source for the <SCRIPT> tag.");
        QVERIFY(whole);
    }

    // A file whose name and folder hold markup, in the status panel, the
    // save question and the image picker's status.
    void namesWithMarkup() {
        WindowFixture f;
        QVERIFY(QDir(f.files.path()).mkdir("<b>site"));
        const QString page = f.path("<b>site/<h1>x.html");
        testsupport::writeFile(page, "<HTML></HTML>\r\n");
        QVERIFY(f.window->OpenFileInTab(page));
        QCOMPARE(f.window->StatusText(1), "Active file: " + page);
        QCOMPARE(f.window->findChild<QLabel*>("StatusPanel1")->textFormat(), Qt::PlainText);

        f.window->Editor->insertAt(0, "x");
        // The question as the Qt message box shows it; Cancel keeps the tab.
        QString question;
        Qt::TextFormat format = Qt::AutoText;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                question = box->text();
                format = box->textFormat();
                box->button(QMessageBox::Cancel)->click();
            }
        });
        answer.start(10);
        f.window->Close1Click();
        answer.stop();
        QCOMPARE(question, "Do you want to save the changes to <h1>x.html ?");
        QCOMPARE(format, Qt::PlainText);

        const QString picture = f.path("<b>site/<i>logo.bmp");
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(picture, "BMP"));
        TImageForm picker;
        picker.LoadImageA(picture);
        const auto* status = picker.findChild<QLabel*>("Stat1Path");
        QCOMPARE(status->text(), "File Path: " + picture);
        QCOMPARE(status->textFormat(), Qt::PlainText);
    }

    // A name's control and format characters (a right-to-left override
    // turns "re<RLO>lmth.js" into what reads as "resj.html") show as U+FFFD
    // wherever the window shows the name: its tab, the caption, the status
    // panel, the recent files, the explorer, the save question and the
    // project tree.
    void namesWithInvisibleCharacters_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("right-to-left override") << QString("re\u202Elmth.js") << QString("re\uFFFDlmth.js");
        QTest::newRow("zero width space") << QString("a\u200Bb.html") << QString("a\uFFFDb.html");
        QTest::newRow("tab") << QString("a\tb.html") << QString("a\uFFFDb.html");
    }
    void namesWithInvisibleCharacters() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        WindowFixture f;
        const QString file = f.path(name);
        testsupport::writeFile(file, "x\r\n");
        f.window->OpenDocument(file);
        QCOMPARE(f.tabs(), QStringList{shown});
        QCOMPARE(f.window->windowTitle(), "Quillomatic - " + f.path(shown));
        const auto* status = f.window->findChild<platform::ElidedLabel*>("StatusPanel1");
        QVERIFY(status);
        QCOMPARE(status->text(), "Active file: " + file);
        QVERIFY2(status->shownText().endsWith(shown), qPrintable(status->shownText()));
        QCOMPARE(f.window->Command("Recent1")->text(), f.path(shown));

        f.window->Filter1->setCurrentText("All Files (*.*)");
        QListView* list = f.window->FList1;
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
        const QModelIndex item = list->model()->index(0, 0, list->rootIndex());
        QCOMPARE(item.data().toString(), name);
        const auto* delegate = qobject_cast<QStyledItemDelegate*>(list->itemDelegateForIndex(item));
        QVERIFY(delegate);
        QCOMPARE(delegate->displayText(item.data(), QLocale()), shown);

        f.window->Editor->insertAt(0, "x");
        QString question;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                question = box->text();
                box->button(QMessageBox::No)->click();
            }
        });
        answer.start(10);
        f.window->Close1Click();
        answer.stop();
        QCOMPARE(question, "Do you want to save the changes to " + shown + " ?");

        // Listed in a project, in the project tree.
        f.openSite("http://site.test");
        f.window->AddFileToProject(file);
        const QList<QTreeWidgetItem*> leaves = f.window->TreeProj->findItems(name, Qt::MatchEndsWith | Qt::MatchRecursive);
        QCOMPARE(leaves.size(), 1);
        const QString key = leaves[0]->text(0);
        const auto* tree = qobject_cast<QStyledItemDelegate*>(f.window->TreeProj->itemDelegate());
        QVERIFY(tree);
        QCOMPARE(tree->displayText(key, QLocale()), key.chopped(name.size()) + shown);
    }
};

OLV_TEST_MAIN(TestPlainText)
#include "tst_plain_text.moc"
