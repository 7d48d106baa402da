#include "frame/About.h"
#include "frame/EditorOptions.h"
#include "frame/Hproj.h"
#include "frame/NewHTMLwiz.h"
#include "frame/Remove.h"
#include "frame/Splash.h"
#include "editor/SyntaxMemo.h"
#include "WindowFixture.h"
#include "tests/support/Files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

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
};

QTEST_MAIN(TestPlainText)
#include "tst_plain_text.moc"
