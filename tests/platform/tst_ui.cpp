/*
 * Tests the platform Ui layer in two parts. ScriptedUi stands in as Ui::instance() while it lives
 * and answers each question from a script written beforehand. QtUi shows the real boxes and
 * dialogs, which a zero timer drives once they are the active modal widget. Misuses of the script
 * must fail a test, so FailingCases holds them and TestUi runs each one in a child copy of this
 * program, checking its exit code and output. Also covered are the cancelling button for a set of
 * buttons, the marks that keep file names whole when text wraps, and pipe-style file filters
 * turned into Qt form.
 */
#include "platform/Ui.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QProcess>
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>

using platform::Ui;
using testsupport::ScriptedUi;

// Cases that must fail: run only in a child process that the main suite
// starts and whose result it checks, so the suite itself stays green.
class FailingCases : public QObject {
    Q_OBJECT

private slots:
    // The script is empty, so this question is one too many. The logged answer shows that a
    // question the script cannot answer still returns a button to the code under test.
    void questionAfterTheScript() {
        ScriptedUi ui;
        const Ui::Button answer = Ui::instance().messageBox(
            "Quillomatic", "Do you want to save the changes to a.html ?", Ui::Icon::Warning,
            Ui::Yes | Ui::No | Ui::Cancel);
        qInfo("answered %d", int(answer));
    }
    // The script holds an input box, but a message box is asked first.
    void wrongKind() {
        ScriptedUi ui;
        ui.expectInput(QString("x"));
        const Ui::Button answer =
            Ui::instance().messageBox("Tovrix", "Delete file?", Ui::Icon::Warning, Ui::Yes | Ui::No);
        qInfo("answered %d", int(answer));
    }
    // The message shown does not contain the text the script expects.
    void wrongText() {
        ScriptedUi ui;
        ui.expectPlainMessage("can not find Tovrix");
        Ui::instance().showMessage("You need to setup the external program");
    }
    // The scripted Cancel is not among the buttons offered (Yes and No).
    void answerNotOffered() {
        ScriptedUi ui;
        ui.expectMessage(Ui::Cancel);
        const Ui::Button answer = Ui::instance().messageBox("Q", "Overwrite?", Ui::Icon::Question, Ui::Yes | Ui::No);
        qInfo("answered %d", int(answer));
    }
    // Nothing asks for the scripted folder, so the failure can only come when ui is destroyed.
    void unansweredScript() {
        ScriptedUi ui;
        ui.expectFolder("/tmp");
    }
    // Once a beep is in the script, a beep that comes while a message is still expected is a
    // failure.
    void unexpectedBeep() {
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok).expectBeep();
        Ui::instance().beep();
    }
};

// Runs in the main process and checks ScriptedUi, the Qt dialogs and the helpers around them.
class TestUi : public QObject {
    Q_OBJECT

private slots:
    void scriptAnswersInOrderAndRecords() {
        ScriptedUi ui;
        // The strings given with some answers ("save the changes", "Bookmark", "FormEx") each
        // occur in the caption or text of the call that takes that answer below.
        ui.expectMessage(Ui::No, "save the changes")
            .expectInput(QString("mark1"), "Bookmark")
            .expectInput(std::nullopt)
            .expectOpenFile("/site/index.html")
            .expectOpenFiles({"/a.gif", "/b.gif"})
            .expectSaveFile(QString())
            .expectFolder("/site")
            .expectColor(QColor(Qt::red))
            .expectColor(std::nullopt)
            .expectPlainMessage("not find")
            .expectDialog(
                [](QDialog& d) {
                    // Shown, so its show handling has run.
                    return d.isVisible() ? QDialog::Accepted : QDialog::Rejected;
                },
                "FormEx");
        // While the ScriptedUi lives, Ui::instance() is that object, so code that calls
        // Ui::instance() gets the script.
        Ui& u = Ui::instance();
        QCOMPARE(&u, &ui);
        QCOMPARE(u.messageBox("Quillomatic", "Do you want to save the changes to a.html ?", Ui::Icon::Warning,
                              Ui::Yes | Ui::No | Ui::Cancel),
                 Ui::No);
        QString value = "old";
        QVERIFY(u.inputQuery("Bookmark", "Name:", value, false));
        QCOMPARE(value, QString("mark1"));
        // The script answers this input box with nullopt, as if cancelled, and inputBox then
        // returns the default it was given.
        QCOMPARE(u.inputBox("Change Folder", "Folder:", "/home"), QString("/home")); // Cancel keeps default
        QCOMPARE(u.openFileName("Open", "/site", "HTML (*.html)"), QString("/site/index.html"));
        QCOMPARE(u.openFileNames("Upload", "/", ""), (QStringList{"/a.gif", "/b.gif"}));
        QCOMPARE(u.saveFileName("Save As", "/", ""), QString());
        QCOMPARE(u.folderName("Folder", "/"), QString("/site"));
        QCOMPARE(u.pickColor(Qt::black), std::optional<QColor>(QColor(Qt::red)));
        QCOMPARE(u.pickColor(Qt::black), std::optional<QColor>());
        u.showMessage("Quillomatic can not find Tovrix.");
        QDialog dialog;
        dialog.setObjectName("FormEx");
        // The callback sees the dialog shown and accepts it, and the dialog is hidden again once
        // execDialog returns.
        QCOMPARE(u.execDialog(dialog), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());

        QVERIFY(ui.allAnswered());
        // Eleven questions are recorded, one for each scripted entry, in the order asked. Index 2
        // is the inputBox, and the dialog's caption is taken from its object name.
        QCOMPARE(ui.asked().size(), 11);
        const ScriptedUi::Question& first = ui.asked().first();
        QCOMPARE(first.kind, ScriptedUi::Kind::Message);
        QCOMPARE(first.caption, QString("Quillomatic"));
        QCOMPARE(first.icon, Ui::Icon::Warning);
        QCOMPARE(first.buttons, Ui::Yes | Ui::No | Ui::Cancel);
        QCOMPARE(ui.asked()[2].caption, QString("Change Folder"));
        QCOMPARE(ui.asked().last().caption, QString("FormEx"));
    }

    void beepsAreCountedAndCheckedOnlyWhenExpected() {
        {
            ScriptedUi ui;
            ui.expectMessage(Ui::Ok);
            Ui::instance().beep();
            Ui::instance().messageBox("Find", "Not found", Ui::Icon::Information, Ui::Ok);
            QCOMPARE(ui.beeps(), 1);
        }
        ScriptedUi ui;
        // Here the beep is scripted, so it is answered in its turn like a question.
        ui.expectBeep().expectPlainMessage();
        Ui::instance().beep();
        Ui::instance().showMessage("Quillomatic can not find Tovrix.");
        QVERIFY(ui.allAnswered());
    }

    void destroyingRestoresTheQtUi() {
        { ScriptedUi ui; }
        // Destroying the scripted Ui puts the Qt one back as the instance.
        QVERIFY(dynamic_cast<platform::QtUi*>(&Ui::instance()));
    }

    void unexpectedQuestionsFailTheTest_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("answer"); // what the code under test got, 0 when not asked
        // Each row holds a FailingCases slot, a piece of the failure message, and the logged
        // answer. The answers seen (Cancel for Yes|No|Cancel, No for Yes|No) are the escapeButton
        // of the buttons offered, as cancellingAnswer checks.
        QTest::newRow("after the script") << "questionAfterTheScript" << "nothing more was expected"
                                          << int(Ui::Cancel);
        QTest::newRow("wrong kind") << "wrongKind" << "the script expected a input box" << int(Ui::No);
        QTest::newRow("wrong text") << "wrongText" << "expected a plain message \"can not find Tovrix\"" << 0;
        QTest::newRow("answer not offered") << "answerNotOffered" << "a button it does not offer" << int(Ui::No);
        QTest::newRow("left over") << "unansweredScript" << "1 scripted answer(s) never asked for" << 0;
        QTest::newRow("beep") << "unexpectedBeep" << "unexpected beep" << 0;
    }
    void unexpectedQuestionsFailTheTest() {
        QFETCH(QString, function);
        QFETCH(QString, expected);
        QFETCH(int, answer);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes uiMain in the child run FailingCases, and the function name as argument limits the
        // run to that one slot.
        env.insert("OLV_FAILING_CASES", "1");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {function});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromUtf8(child.readAll());
        // QTest::qExec returns the number of failed tests, so an exit code of 1 means the one slot
        // failed and nothing else did.
        QVERIFY2(child.exitCode() == 1, qPrintable(output));
        // The failure must come from ScriptedUi's own check and not from a crash or timeout.
        QVERIFY2(output.contains("FAIL!  : FailingCases::" + function + "() ScriptedUi: "), qPrintable(output));
        QVERIFY2(output.contains(expected), qPrintable(output));
        if (answer)
            QVERIFY2(output.contains(QString("answered %1\n").arg(answer)), qPrintable(output));
    }

    void cancellingAnswer_data() {
        QTest::addColumn<Ui::Buttons>("buttons");
        QTest::addColumn<Ui::Button>("answer");
        // The order is Cancel if offered, otherwise No, otherwise Ok. An empty set counts as Ok,
        // and a set with none of the three gives NoButton.
        QTest::newRow("yes no cancel") << (Ui::Yes | Ui::No | Ui::Cancel) << Ui::Cancel;
        QTest::newRow("yes no") << (Ui::Yes | Ui::No) << Ui::No;
        QTest::newRow("ok cancel") << (Ui::Ok | Ui::Cancel) << Ui::Cancel;
        QTest::newRow("ok") << Ui::Buttons(Ui::Ok) << Ui::Ok;
        QTest::newRow("none given") << Ui::Buttons() << Ui::Ok;
        QTest::newRow("abort retry ignore") << (Ui::Abort | Ui::Retry | Ui::Ignore) << Ui::NoButton;
    }
    void cancellingAnswer() {
        QFETCH(Ui::Buttons, buttons);
        QFETCH(Ui::Button, answer);
        QCOMPARE(Ui::escapeButton(buttons), answer);
    }

    // Wrapping may break a path only after a "/", never inside a name; the
    // marks are invisible and nothing else changes.
    void pathsBreakOnlyBetweenNames_data() {
        QTest::addColumn<QString>("text");
        // Names hold hyphens and digits, where a line could otherwise break, for example in
        // "my-web-site" or "2024-photos".
        QTest::newRow("hyphens and digits")
            << "The file [ /home/ann/my-web-site/2024-photos/index.html ] does not exist.";
        QTest::newRow("punctuation in names")
            << "Cannot open \"/srv/www/x!y?z/en|de/a_(b)/p+q%20.v2~\": it is not a regular file.";
        QTest::newRow("relative path") << "Copy js-bin/menu-bar.js to the site-root?";
        QTest::newRow("no path") << "Do you want to save the changes to my-page.html ?";
    }
    void pathsBreakOnlyBetweenNames() {
        QFETCH(QString, text);
        // Removing every U+2060 from the marked text must give the input back unchanged, so the
        // marks are the only change.
        const QString marked = platform::keepNamesWhole(text);
        QCOMPARE(QString(marked).remove(QChar(0x2060)), text);
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, marked);
        QStringList linesAt;
        // Walks each line break opportunity strictly inside the text. A break at 0 or at the end
        // is no break between lines.
        for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < marked.size(); at = breaks.toNextBoundary()) {
            // Inside a word that holds a path: only right after a "/".
            const qsizetype wordStart = marked.lastIndexOf(QLatin1Char(' '), at - 1) + 1;
            const qsizetype wordEnd = marked.indexOf(QLatin1Char(' '), at);
            const QString word = marked.mid(wordStart, wordEnd < 0 ? -1 : wordEnd - wordStart);
            if (marked[at - 1] != QLatin1Char(' ') && word.contains(QLatin1Char('/')))
                QVERIFY2(marked[at - 1] == QLatin1Char('/'), qPrintable(marked.left(at)));
            // Each allowed break is stored as the unmarked text before it, for the check against
            // the original below.
            linesAt << marked.left(at).remove(QChar(0x2060));
        }
        // Every "/" inside a path still lets a line end after it.
        for (qsizetype i = 0; i + 1 < text.size(); ++i)
            if (text[i] == QLatin1Char('/') && !text[i + 1].isSpace())
                QVERIFY2(linesAt.contains(text.left(i + 1)), qPrintable(text.left(i + 1)));
        if (!text.contains(QLatin1Char('/')))
            QCOMPARE(marked, text);
    }

    // The Qt message box shows the marked text; what is copied from it is
    // the text as it was.
    void qtMessageBoxKeepsNamesWhole() {
        const QString text = "The file [ /home/ann/my-web-site/index.html ] does not exist.";
        QString shown, copied;
        // The zero timer fires inside the box's own event loop, so the box is then the active
        // modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            QGuiApplication::clipboard()->setText(shown);
            // The marked text is put on the clipboard, but what is read back must be the unmarked
            // text.
            copied = QGuiApplication::clipboard()->text();
            box->accept();
        });
        platform::QtUi qt;
        static_cast<Ui&>(qt).messageBox("Error opening file", text, Ui::Icon::Error, Ui::Ok);
        QCOMPARE(shown, platform::keepNamesWhole(text));
        QVERIFY(shown != text);
        QCOMPARE(copied, text);
    }

    // While an owner is in force the box shows above it, whichever window
    // is active, and stays on top as its owner does; then the active
    // window is the parent again.
    void qtMessageBoxAboveItsOwner() {
        QWidget main;
        main.setObjectName("main");
        main.show();
        QWidget onTop(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
        onTop.setObjectName("onTop");
        onTop.show();
        // main is made the active window, yet the box must take onTop as its parent while the
        // scope is in force.
        QApplication::setActiveWindow(&main);
        QWidget* parent = nullptr;
        bool staysOnTop = false;
        const auto answer = [&] {
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                parent = box->parentWidget();
                staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                box->accept();
            });
        };
        platform::QtUi qt;
        {
            const Ui::OwnerScope owner(&onTop);
            QCOMPARE(Ui::dialogParent(), &onTop);
            answer();
            static_cast<Ui&>(qt).messageBox("Warning", "Exit?", Ui::Icon::Warning, Ui::Ok);
            QCOMPARE(parent, &onTop);
            QVERIFY(staysOnTop);
            // An inner scope with no owner does not replace the outer owner.
            const Ui::OwnerScope none(nullptr);
            QCOMPARE(Ui::dialogParent(), &onTop);
        }
        // With no scope left, the parent is whatever window is active.
        QCOMPARE(Ui::dialogParent(), QApplication::activeWindow());
        // The platform may not have made main active, so this part runs only when it did.
        if (QApplication::activeWindow() == &main) {
            answer();
            static_cast<Ui&>(qt).messageBox("Warning", "Exit?", Ui::Icon::Warning, Ui::Ok);
            QCOMPARE(parent, &main);
            QVERIFY(!staysOnTop);
        }
    }

    // The folder box where a new name may be typed: what is typed comes
    // back whole, inside the folder selected when it is a bare name; the
    // box makes nothing, and OK waits for a name.
    void qtFolderBoxTakesANewName_data() {
        QTest::addColumn<QString>("typed"); // "<dir>" is the temporary folder
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new name in the folder") << "made" << true << "<dir>/site/made";
        QTest::newRow("new name, two levels") << "made/deeper" << true << "<dir>/site/made/deeper";
        QTest::newRow("whole path") << "<dir>/other/new" << true << "<dir>/other/new";
        QTest::newRow("folder as it starts") << "<dir>/site" << true << "<dir>/site";
        // A leading colon, which Qt reads as a resource path, is still taken here as a bare name
        // in the folder.
        QTest::newRow("name beginning with a colon") << ":notes" << true << "<dir>/site/:notes";
        QTest::newRow("Cancel") << "made" << false << "";
    }
    void qtFolderBoxTakesANewName() {
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("site"));
        typed.replace("<dir>", dir.path());
        expected.replace("<dir>", dir.path());
        bool waitedForAName = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), "Select Directory");
            auto* name = dialog->findChild<QLineEdit*>();
            // Button1 and Button2 are the object names the dialog gives to OK and Cancel.
            auto* ok = dialog->findChild<QPushButton*>("Button1");
            auto* cancel = dialog->findChild<QPushButton*>("Button2");
            QVERIFY(name && ok && cancel);
            QCOMPARE(ok->text(), "&OK");
            // The name field starts as the folder given with a trailing slash, so a bare name
            // typed after it goes inside that folder.
            QCOMPARE(name->text(), dir.path() + "/site/");
            QCOMPARE(testsupport::cutTexts(*dialog), QStringList());
            name->clear();
            // With the field emptied, OK must be disabled until a name is typed.
            waitedForAName = !ok->isEnabled();
            name->setText(typed);
            (accept ? ok : cancel)->click();
        });
        platform::QtUi qt;
        const QString chosen = static_cast<Ui&>(qt).folderName("Select Directory", dir.path() + "/site/", true);
        QVERIFY(waitedForAName);
        QCOMPARE(chosen, expected);
        // Accepting a name that does not exist only returns it, and no folder is created.
        QVERIFY(!QFileInfo::exists(dir.path() + "/site/made"));
    }

    // The save dialog's default extension, in the real file dialog used as
    // a person uses it: a filter chosen in its list with the arrow key, a
    // name typed, Enter. The extension follows the filter chosen.
    void qtSaveDialogAddsTheDefaultExtension_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("defaultSuffix");
        QTest::addColumn<int>("downs"); // presses of Down in the filter list
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        const QString project = "Quillomatic Project File (*.qpj)";
        const QString page = "Html File (*.html);;Htm File (*.htm);;All Files (*)";
        QTest::newRow("typed without one") << project << "qpj" << 0 << "copy" << "copy.qpj";
        QTest::newRow("another one kept") << project << "qpj" << 0 << "copy.html" << "copy.html";
        // With a default extension given, the pattern of the chosen filter decides it: the second
        // filter gives ".htm". "All Files" gives no extension of its own, so the default ".html"
        // is used, with the leading "*." dropped.
        QTest::newRow("the second filter's") << page << "*.html" << 1 << "page" << "page.htm";
        QTest::newRow("every file: the dialog's own") << page << "*.html" << 2 << "page" << "page.html";
        QTest::newRow("no default, none added") << page << "" << 1 << "page" << "page";
    }
    void qtSaveDialogAddsTheDefaultExtension() {
        QFETCH(QString, filter);
        QFETCH(QString, defaultSuffix);
        QFETCH(int, downs);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        bool typedIn = false;
        QTimer::singleShot(0, [&] {
            // fileTypeCombo and fileNameEdit exist only in Qt's own widget dialog, so finding them
            // shows that this dialog is used rather than a native one.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(types && name);
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            // Each Down moves one filter along, so downs is also the index chosen.
            QCOMPARE(types->currentIndex(), downs);
            QTest::keyClicks(name, typed);
            typedIn = true;
            QTest::keyClick(name, Qt::Key_Return);
        });
        platform::QtUi qt;
        const QString path = static_cast<Ui&>(qt).saveFileName("Save As", dir.path(), filter, nullptr, true,
                                                               defaultSuffix);
        QVERIFY(typedIn);
        QCOMPARE(path, dir.filePath(chosen));
    }

    void filtersInQtForm_data() {
        QTest::addColumn<QString>("pipe");
        QTest::addColumn<QString>("qt");
        // Each description|pattern pair becomes one filter, and "*.*" becomes "*". A description
        // that already ends in parentheses is not given another pair.
        QTest::newRow("two pairs") << "HTML Files (*.html)|*.html|All Files (*.*)|*.*"
                                   << "HTML Files (*.html);;All Files (*)";
        // Patterns split by ";" are joined by spaces in parentheses after the description.
        QTest::newRow("several patterns") << "Web Pages|*.htm;*.html" << "Web Pages (*.htm *.html)";
        QTest::newRow("typo kept") << "Executabel Files (*.exe)|*.exe" << "Executabel Files (*.exe)";
        QTest::newRow("already Qt form") << "Images (*.gif *.jpg)" << "Images (*.gif *.jpg)";
        QTest::newRow("empty") << "" << "";
    }
    void filtersInQtForm() {
        QFETCH(QString, pipe);
        QFETCH(QString, qt);
        QCOMPARE(platform::qtFilter(pipe), qt);
    }
};

static int uiMain(int argc, char** argv) {
    // A QApplication rather than a core one, since both suites show widgets.
    QApplication app(argc, argv);
    // Set only by unexpectedQuestionsFailTheTest for its child process, which then runs the
    // failing cases instead of the main suite.
    if (qEnvironmentVariableIsSet("OLV_FAILING_CASES")) {
        FailingCases cases;
        return QTest::qExec(&cases, argc, argv);
    }
    TestUi test;
    return QTest::qExec(&test, argc, argv);
}
OLV_TEST_SUITE_MAIN(uiMain)

#include "tst_ui.moc"
