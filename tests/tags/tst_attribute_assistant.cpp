#include "tags/ATForm.h"
#include "platform/ScreenFonts.h"
#include "tags/Htmltags.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::RecordingEditor;
using testsupport::RecordingHelp;
using testsupport::ScriptedUi;
using Call = RecordingEditor::Call;

namespace {

constexpr int kAnchor = 2, kBgsound = 14, kBody = 19, kDefinitionList = 37, kFont = 45, kImage = 58,
              kScript = 100;

template <class T>
T* control(QDialog& form, const QString& name) {
    T* widget = form.findChild<T*>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

QLineEdit* edit(QDialog& form, int row) {
    return control<QLineEdit>(form, QStringLiteral("E%1").arg(row));
}

void click(QDialog& form, const QString& button) {
    QTest::mouseClick(control<QPushButton>(form, button), Qt::LeftButton);
}

QColor ground(QWidget* w) {
    return w->palette().color(QPalette::Base);
}

} // namespace

class TestAttributeAssistant : public QObject {
    Q_OBJECT

private:
    // act works the Assistant when it shows; what it asks in turn is
    // expected after this.
    static void expectAssistant(ScriptedUi& ui, std::function<void(QDialog&)> act) {
        ui.expectDialog(
            [act](QDialog& form) {
                act(form);
                return form.result();
            },
            QStringLiteral("AttForm"));
    }
    // Tag index with the selection "SEL".
    static std::optional<QString> build(RecordingEditor& editor, int index) {
        return TagComposer().BuildTagText(editor, index, QStringLiteral("SEL"));
    }

private slots:
    // The anchor of the page's example: the rows it uses are labelled,
    // enabled and white, the others silver and empty; the URL list holds
    // the history and empty lines; Apply writes the tag and pushes the URL.
    void anchorFromShowToApply() {
        RecordingEditor editor;
        editor.urls = {"http://a.example/", "b.html", "c.html"};
        ScriptedUi ui;
        RecordingHelp help;
        expectAssistant(ui, [](QDialog& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Attribute Assistant"));
            auto* title = control<QLabel>(form, "TitleLB");
            QCOMPARE(title->text(), QStringLiteral("<A> Anchor </A>"));
            QCOMPARE(title->textFormat(), Qt::PlainText); // shown, not rendered
            QCOMPARE(control<QLabel>(form, "L1")->text(), QStringLiteral("URL Address: "));
            QCOMPARE(control<QLabel>(form, "L4")->text(), QStringLiteral("Anchor Name: "));
            QCOMPARE(control<QLabel>(form, "L11")->text(), QStringLiteral("onFocus= "));
            QCOMPARE(control<QLabel>(form, "L12")->text(), QString());

            auto* c1 = control<QComboBox>(form, "C1");
            QVERIFY(c1->isEnabled() && control<QPushButton>(form, "Button1")->isEnabled());
            QCOMPARE(ground(c1), QColor(255, 255, 255));
            QCOMPARE(c1->count(), 10);
            QCOMPARE(c1->itemText(0), QStringLiteral("http://a.example/"));
            QCOMPARE(c1->itemText(2), QStringLiteral("c.html"));
            QCOMPARE(c1->itemText(3), QString());
            QCOMPARE(c1->currentText(), QString());
            for (const char* unused : {"C2", "C3", "E12"}) {
                auto* w = form.findChild<QWidget*>(QLatin1String(unused));
                QVERIFY2(!w->isEnabled(), unused);
                QCOMPARE(ground(w), QColor(192, 192, 192));
            }
            QVERIFY(!control<QPushButton>(form, "B4")->isEnabled());

            click(form, "ButHelp");
            c1->setEditText("page.html");
            edit(form, 6)->setText("_top");
            edit(form, 12)->setText("never read"); // a disabled row
            click(form, "BApply");
        });
        const auto text = build(editor, kAnchor);
        QCOMPARE(text, QStringLiteral("<A href=\"page.html\" target=\"_top\">SEL</A>"));
        QCOMPARE(editor.calls, QList<Call>({{"AddUrl", {"page.html"}}}));
        QCOMPARE(help.calls, QStringList({"topic Quil3help.hlp IDH_alpha_a"}));
    }

    // Enter presses Apply, also from the URL box.
    void enterApplies() {
        RecordingEditor editor;
        ScriptedUi ui;
        expectAssistant(ui, [](QDialog& form) {
            auto* c1 = control<QComboBox>(form, "C1");
            c1->setFocus();
            QTest::keyClicks(c1, "page.html");
            QTest::keyClick(c1, Qt::Key_Return);
        });
        const auto text = build(editor, kAnchor);
        QCOMPARE(text, QStringLiteral("<A href=\"page.html\">SEL</A>"));
        QCOMPARE(editor.calls, QList<Call>({{"AddUrl", {"page.html"}}}));
    }

    // A typed value stays as typed, although an item matches it but for
    // letter case: "True" is not the list's "true", so no flag.
    void typedValueKeepsItsCase() {
        RecordingEditor editor;
        ScriptedUi ui;
        expectAssistant(ui, [](QDialog& form) {
            auto* c2 = control<QComboBox>(form, "C2");
            c2->setFocus();
            QTest::keyClicks(c2, "True");
            QTest::keyClick(c2, Qt::Key_Return);
        });
        QCOMPARE(build(editor, kDefinitionList), QStringLiteral("<DL>SEL</DL>"));
    }

    // Cancel, Esc and the window's close all leave without text, without a
    // URL pushed and without a file for the project.
    void leftWithoutApply_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("close") << "close";
    }
    void leftWithoutApply() {
        QFETCH(QString, how);
        RecordingEditor editor;
        editor.projectFile = "/site/site.qpj";
        ScriptedUi ui;
        expectAssistant(ui, [how](QDialog& form) {
            click(form, "B4");
            control<QComboBox>(form, "C2")->setEditText("JavaScript");
            if (how == "Cancel")
                click(form, "BCancel");
            else if (how == "Esc")
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                form.close();
            QVERIFY(form.isHidden());
        });
        ui.expectOpenFile("/home/me/lib.js");
        const auto text = build(editor, kScript);
        QVERIFY(!text);
        QCOMPARE(editor.calls, QList<Call>({{"CopyFileW", {"/home/me/lib.js"}}}));
        QVERIFY(ui.allAnswered());
    }

    // A chosen script file: its bare name behind the project's script URL,
    // offered to the document's folder by the browse and added to the
    // project by Apply.
    void scriptFileInProject() {
        RecordingEditor editor;
        editor.projectFile = "/site/site.qpj";
        editor.projectScriptUrl = "http://www.example.org/js-bin/";
        ScriptedUi ui;
        expectAssistant(ui, [](QDialog& form) {
            click(form, "B4");
            QCOMPARE(edit(form, 4)->text(), QStringLiteral("lib.js"));
            click(form, "BApply");
        });
        ui.expectOpenFile("/home/me/lib.js");
        const auto text = build(editor, kScript);
        QCOMPARE(text, QStringLiteral("<SCRIPT src=\"http://www.example.org/js-bin/lib.js\">\r\n"
                                      "SEL\r\n\r\n\r\n</SCRIPT>"));
        QCOMPARE(editor.calls, QList<Call>({{"CopyFileW", {"/home/me/lib.js"}},
                                            {"AddUrl", {""}},
                                            {"AddFileToProject", {"/home/me/lib.js"}}}));
        QCOMPARE(ui.asked().at(1).caption, QStringLiteral("Select a File"));
    }

    // The sound browse writes the bare name, also in a project; Cancel in
    // its open dialog keeps the row.
    void soundBrowse() {
        RecordingEditor editor;
        editor.projectFile = "/site/site.qpj";
        ScriptedUi ui;
        expectAssistant(ui, [](QDialog& form) {
            click(form, "B5");
            click(form, "B5");
            QCOMPARE(edit(form, 5)->text(), QStringLiteral("tune.mid"));
            click(form, "BApply");
        });
        ui.expectOpenFile("/music/tune.mid").expectOpenFile(QString());
        const auto text = build(editor, kBgsound);
        QCOMPARE(text, QStringLiteral("<BGSOUND src=\"tune.mid\">SEL"));
        QCOMPARE(ui.asked().at(1).caption, QStringLiteral("Select a Sound File"));
        QCOMPARE(editor.calls.first(), Call({"CopyFileW", {"/music/tune.mid"}}));
    }

    // The picker's reference goes into the row and its size into the tag; a
    // cancelled picker empties the row and leaves no size behind for a
    // source typed afterwards.
    void imageBrowse() {
        RecordingEditor editor;
        editor.answerImage({"images/a.gif", "/site/images/a.gif", "50", "100"});
        ScriptedUi ui;
        expectAssistant(ui, [](QDialog& form) {
            click(form, "B5");
            QCOMPARE(edit(form, 5)->text(), QStringLiteral("images/a.gif"));
            click(form, "BApply");
        });
        auto text = build(editor, kImage);
        QCOMPARE(text, QStringLiteral("<IMG src=\"images/a.gif\" height=\"50\" width=\"100\">SEL</IMG>"));
        QCOMPARE(editor.calls, QList<Call>({{"ShowImagePicker", {}},
                                            {"CopyFileW", {"/site/images/a.gif"}},
                                            {"AddUrl", {""}}}));

        editor.answerImage({"images/a.gif", "/site/images/a.gif", "50", "100"});
        editor.answerImage({"", "", "50", "100"});
        expectAssistant(ui, [](QDialog& form) {
            click(form, "B5");
            click(form, "B5");
            QCOMPARE(edit(form, 5)->text(), QString());
            edit(form, 5)->setText("b.gif");
            click(form, "BApply");
        });
        text = build(editor, kImage);
        QCOMPARE(text, QStringLiteral("<IMG src=\"b.gif\" height=\"\" width=\"\">SEL</IMG>"));
    }

    // The colour dialog's answer fills the row, its Cancel empties it.
    void colourBrowse() {
        RecordingEditor editor;
        editor.answerColor("#FF0000").answerColor("#00FF00").answerColor("");
        ScriptedUi ui;
        expectAssistant(ui, [](QDialog& form) {
            click(form, "B5");
            click(form, "B9");
            click(form, "B9");
            click(form, "BApply");
        });
        const auto text = build(editor, kBody);
        QCOMPARE(text, QStringLiteral("<BODY bgcolor=\"#FF0000\">SEL</BODY>"));
    }

    // The URL row's browse: the path inside the project with "/", or the
    // bare name without one.
    void urlBrowse_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("expected");
        QTest::newRow("project") << "/site/site.qpj" << "pages/a b.html";
        QTest::newRow("no project") << "" << "a b.html";
    }
    void urlBrowse() {
        QFETCH(QString, project);
        QFETCH(QString, expected);
        RecordingEditor editor;
        editor.projectFile = project;
        editor.answerOpenFile("/site/pages/a b.html").answerOpenFile(QString());
        ScriptedUi ui;
        expectAssistant(ui, [](QDialog& form) {
            click(form, "Button1");
            click(form, "Button1"); // Cancel keeps the choice
            click(form, "BApply");
        });
        const auto text = build(editor, kAnchor);
        QCOMPARE(text, QStringLiteral("<A href=\"%1\">SEL</A>").arg(expected));
        QVERIFY(!editor.calls.contains(Call({"CopyFileW", {"/site/pages/a b.html"}})));
    }

    // FONT lists the installed font families, as the style dialogs do.
    void fontFaces() {
        RecordingEditor editor;
        ScriptedUi ui;
        expectAssistant(ui, [](QDialog& form) {
            auto* c2 = control<QComboBox>(form, "C2");
            QStringList faces;
            for (int i = 0; i < c2->count(); ++i)
                faces << c2->itemText(i);
            QCOMPARE(faces, platform::installedFontFamilies());
            QCOMPARE(control<QComboBox>(form, "C3")->itemText(7), QStringLiteral("1"));
            c2->setEditText("Mono");
            click(form, "BApply");
        });
        const auto text = build(editor, kFont);
        QCOMPARE(text, QStringLiteral("<FONT face=\"Mono,Arial\">SEL</FONT>"));
    }
};

OLV_TEST_MAIN(TestAttributeAssistant)
#include "tst_attribute_assistant.moc"
