#include "StyleTestKit.h"
#include "frame/ImageForm.h"
#include "frame/MDIFrame.h"
#include "styles/Launchers.h"
#include "styles/QuickDialog.h"
#include "styles/RuleDialog.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using platform::Ui;
using testsupport::ScriptedUi;

// The style commands in the main window, writing into a real page.
class TestStylesInWindow : public QObject {
    Q_OBJECT

    commands::Registry launchers_;
    QTemporaryDir dir_;
    QPointer<TFrameForm> window_;

    // Opens a page holding text and selects length characters from start.
    void open(const QByteArray& text, int start, int length) {
        const QString path = dir_.filePath("page.html");
        testsupport::writeFile(path, text);
        QVERIFY(window_->OpenFileInTab(path));
        window_->SelectRange(start, length);
    }

    // The font rule of a named class with a weight.
    static std::function<int(QDialog&)> fontRule(bool includeStyleTag) {
        return [includeStyleTag](QDialog& d) {
            auto& dialog = dynamic_cast<styles::RuleDialog&>(d);
            dialog.RadioName->click();
            dialog.EditHTML->setText("P");
            dialog.EditName->setText("note");
            stylestest::pick(*stylestest::child<QComboBox>(dialog, "ComboWeight"), "bold");
            dialog.CheckInclude->setChecked(includeStyleTag);
            dialog.Button1->click();
            return d.result();
        };
    }

private slots:
    void initTestCase() { styles::registerLaunchers(launchers_); }
    void init() { window_ = new TFrameForm(launchers_); }
    void cleanup() {
        delete window_;
        ImageForm = nullptr;
    }

    // Into a new STYLE element before the head's end tag, whatever its
    // case; the selection stays where it was.
    void styleElementBeforeHead() {
        open("<html>\r\n<head>\r\n<title>t</title>\r\n</head>\r\n<body>sel</body>\r\n</html>\r\n", 45, 3);
        ScriptedUi ui;
        ui.expectDialog(fontRule(true), "FormFontProp");
        window_->Command("AllFontProperties2")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(window_->DocumentText(),
                 "<html>\n<head>\n<title>t</title>\n<STYLE type=\"text/css\">\nP.note {\nfont-weight:bold;\n}\n"
                 "</STYLE>\n</head>\n<body>sel</body>\n</html>\n");
    }

    // A page without a head gets the message and stays as it was.
    void noHeadSection() {
        const QByteArray page = "<body>\r\n<p>sel</p>\r\n</body>\r\n";
        open(page, 10, 3);
        ScriptedUi ui;
        ui.expectDialog(fontRule(true), "FormFontProp")
            .expectMessage(Ui::Ok, "Quillomatic could not find a HEAD tag. Style tags need to go in the head section.");
        window_->Command("SSB1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.asked().at(1).caption, "No Head Section");
        QCOMPARE(window_->DocumentText(), QString::fromLatin1(page).replace("\r\n", "\n"));
    }

    // Without the STYLE element the rule takes the selection's place.
    void ruleAtTheCaret() {
        open("<body>\r\n<p>sel</p>\r\n</body>\r\n", 10, 3);
        ScriptedUi ui;
        ui.expectDialog(fontRule(false), "FormFontProp");
        window_->Command("AllFontProperties1")->trigger();
        QCOMPARE(window_->DocumentText(), "<body>\n<p>P.note {\nfont-weight:bold;\n}\n</p>\n</body>\n");
    }

    // A quick dialog from the padding button's arrow menu, placed on the
    // window, writes its declaration in place of the selection.
    void quickDeclarationFromArrowMenu() {
        open("<p style=\"x\">", 10, 1);
        ScriptedUi ui;
        QPoint pos;
        QRect frame;
        ui.expectDialog(
            [&](QDialog& d) {
                pos = d.pos();
                frame = d.frameGeometry();
                QComboBox* box = stylestest::child<QComboBox>(d, "ComboMargin");
                box->setEditText("5px");
                stylestest::child<QPushButton>(d, "Button1")->click();
                return d.result();
            },
            "Left Padding Properties");
        window_->Command("LeftPadding1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(pos, styles::quickDialogPosition(window_->frameGeometry(), frame.width()));
        QCOMPARE(window_->DocumentText(), "<p style=\"padding-left:5px;\n\">");
    }
};

OLV_TEST_MAIN(TestStylesInWindow)
#include "tst_styles_in_window.moc"
