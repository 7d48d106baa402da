#include "WindowFixture.h"

#include "frame/CustomH.h"
#include "frame/CustomJ.h"
#include "frame/Customs.h"
#include "frame/Registryset.h"
#include "editor/SyntaxMemo.h"
#include "platform/Registry.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using testsupport::ScriptedUi;

namespace {

QStringList listed(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

QStringList defaultList() {
    QStringList items;
    for (int n = 1; n <= 12; ++n)
        items << QString("Button%1").arg(n);
    return items;
}

QString stored(const QString& subKey, const QString& name) {
    platform::Registry reg;
    if (!reg.openKey(quilkeys::path(subKey), false) || !reg.valueExists(name))
        return "<none>";
    return reg.readString(name);
}

} // namespace

class TestCustomButtons : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowFixture> f_;

    QStringList visibleButtons() const {
        QStringList shown;
        for (const char* family : {"CH", "CJ"})
            for (int n = 1; n <= 12; ++n)
                if (QAction* b = f_->window->Command(QString("%1%2").arg(family).arg(n)); b->isVisible())
                    shown << b->objectName() + "=" + b->text();
        return shown;
    }

    // Runs the dialog that command opens; work gets it shown.
    template <class Dialog>
    void runDialog(const char* command, const std::function<void(Dialog&)>& work) {
        ScriptedUi ui;
        ui.expectDialog([&](QDialog& d) {
            d.show();
            work(static_cast<Dialog&>(d));
            return d.result();
        });
        f_->window->Command(command)->trigger();
        QVERIFY(ui.allAnswered());
    }

    void openPage(const QByteArray& text, int selStart, int selLength) {
        testsupport::writeFile(f_->path("page.html"), text);
        QVERIFY(f_->window->OpenFileInTab(f_->path("page.html")));
        f_->window->Editor->selectRange(selStart, selLength);
    }

private slots:
    void init() { f_ = std::make_unique<WindowFixture>(); }
    void cleanup() { f_.reset(); }

    void firstStartShowsNothing() {
        QVERIFY(visibleButtons().isEmpty());
        runDialog<TFormCustomJ>("CustomJavaScript1", [](TFormCustomJ& d) {
            QCOMPARE(listed(d.ListBox1), defaultList());
            QVERIFY(d.EditCaption->text().isEmpty() && d.MemoB->toPlainText().isEmpty());
            d.Button3->click();
        });
    }

    // Apply saves the chosen slot and lists the slots afresh with none
    // chosen, the boxes keeping their text; OK then finds no slot and only
    // closes. Texts keep CR LF between their lines.
    void applyThenOk() {
        runDialog<TFormCustomH>("CustomHTML1", [](TFormCustomH& d) {
            QCOMPARE(d.EditCaption->maxLength(), 8);
            d.ListBox1->setCurrentRow(2);
            d.EditCaption->setText("Bold");
            d.MemoB->setPlainText("<B>");
            d.MemoA->setPlainText("</B>\n<!-- end -->");
            d.Button1->click();
            QCOMPARE(d.ListBox1->currentRow(), -1);
            QCOMPARE(d.ListBox1->item(2)->text(), "Bold");
            QCOMPARE(d.MemoA->toPlainText(), "</B>\n<!-- end -->");
            d.MemoB->setPlainText("<I>");
            d.Button2->click();
            QVERIFY(!d.isVisible());
        });
        QCOMPARE(visibleButtons(), QStringList{"CH3=Bold"});
        QCOMPARE(stored("Custom\\HTML Names", "CH3"), "Bold");
        QCOMPARE(stored("Custom\\HTML Values", "CH3 before"), "<B>");
        QCOMPARE(stored("Custom\\HTML Values", "CH3 after"), "</B>\r\n<!-- end -->");

        // A new dialog shows the slot as stored, its caption from the button.
        runDialog<TFormCustomH>("CustomHTML1", [](TFormCustomH& d) {
            QVERIFY(d.MemoA->toPlainText().isEmpty());
            d.ListBox1->setCurrentRow(2);
            QCOMPARE(d.EditCaption->text(), "Bold");
            QCOMPARE(d.MemoA->toPlainText(), "</B>\n<!-- end -->");
            // An emptied caption hides the button; the texts stay.
            d.EditCaption->clear();
            d.Button2->click();
        });
        QVERIFY(visibleButtons().isEmpty());
        QCOMPARE(stored("Custom\\HTML Values", "CH3 before"), "<B>");
        runDialog<TFormCustomH>("CustomHTML1", [](TFormCustomH& d) {
            QCOMPARE(listed(d.ListBox1), defaultList());
            d.Button2->click();
        });
    }

    void buttonsWriteIntoTheDocument_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("HTML around the selection")
            << "CH12" << 4 << 4 << QByteArray("<P>\r\n<B>word</B>\r\n<!-- end --></P>\r\n");
        QTest::newRow("HTML at the caret") << "CH12" << 4 << 0 << QByteArray("<P>\r\n<B></B>\r\n<!-- end -->word</P>\r\n");
        QTest::newRow("script for the selection") << "CJ1" << 4 << 4 << QByteArray("<P>\r\nalert(1);\r\n</P>\r\n");
        QTest::newRow("script at the caret") << "CJ1" << 8 << 0 << QByteArray("<P>\r\nwordalert(1);\r\n</P>\r\n");
        QTest::newRow("empty HTML slot keeps the selection") << "CH2" << 4 << 4 << QByteArray("<P>\r\nword</P>\r\n");
    }
    void buttonsWriteIntoTheDocument() {
        QFETCH(QString, command);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QByteArray, expected);
        CustomButtonStore store;
        QVERIFY(store.SaveHtmlButton("CH12", "Wrap", "<B>", "</B>\r\n<!-- end -->"));
        QVERIFY(store.SaveScriptButton("CJ1", "Alert", "alert(1);\r\n"));
        QVERIFY(store.SaveHtmlButton("CH2", "Nothing", "", ""));
        QCOMPARE(visibleButtons(), (QStringList{"CH2=Nothing", "CH12=Wrap", "CJ1=Alert"}));
        openPage("<P>\r\nword</P>\r\n", selStart, selLength);
        f_->window->Command(command)->trigger();
        QCOMPARE(f_->window->Editor->fileBytes(), expected);
    }

    // The buttons come from the settings when the window is built.
    void buttonsAtStart() {
        QVERIFY(CustomButtonStore().SaveScriptButton("CJ7", "Seven", "7"));
        delete f_->window;
        f_->window = new TFrameForm;
        QCOMPARE(visibleButtons(), QStringList{"CJ7=Seven"});
    }
};

QTEST_MAIN(TestCustomButtons)
#include "tst_custom_buttons.moc"
