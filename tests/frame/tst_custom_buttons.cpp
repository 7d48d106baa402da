/*
 * Tests the dialogs that set up the twelve CH and twelve CJ commands, and the toolbar commands
 * they fill, on a fresh WindowFixture per test. runDialog triggers the command and answers the
 * dialog through ScriptedUi, which runs the test's code on the dialog and returns its result. What
 * is saved is read back from platform::Registry keys under quilkeys::path. CustomButtonStore seeds
 * slots directly, so the dialog, the buttons and the saved text can each be checked against the
 * others. Texts pass through the widgets with "\n" and are stored with CR LF.
 */
#include "WindowFixture.h"
#include "tests/support/Suites.h"

#include "frame/CustomH.h"
#include "frame/CustomJ.h"
#include "frame/Customs.h"
#include "frame/Registryset.h"
#include "editor/SyntaxMemo.h"
#include "platform/Registry.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTest>

using testsupport::ScriptedUi;

namespace {

QStringList listed(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// An empty slot is listed as Button1 to Button12.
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

    // A command is visible only while its slot has a caption. Each visible one is listed as
    // "name=text", CH before CJ and then by number.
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
        // The callback shows the dialog so visibility checks inside work, and it returns the
        // dialog's own result as the answer. allAnswered then confirms the command really opened a
        // dialog.
        ScriptedUi ui;
        ui.expectDialog([&](QDialog& d) {
            d.show();
            work(static_cast<Dialog&>(d));
            return d.result();
        });
        f_->window->Command(command)->trigger();
        QVERIFY(ui.allAnswered());
    }

    // The file is written before opening so the editor loads these exact bytes; the selection is
    // set afterwards.
    void openPage(const QByteArray& text, int selStart, int selLength) {
        testsupport::writeFile(f_->path("page.html"), text);
        QVERIFY(f_->window->OpenFileInTab(f_->path("page.html")));
        f_->window->Editor->selectRange(selStart, selLength);
    }

private slots:
    // Each test gets its own settings, so slots start empty.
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
            // Captions are limited to 8 characters.
            QCOMPARE(d.EditCaption->maxLength(), 8);
            d.ListBox1->setCurrentRow(2);
            d.EditCaption->setText("Bold");
            d.MemoB->setPlainText("<B>");
            // The box takes "\n"; the check below shows it is stored with CR LF.
            d.MemoA->setPlainText("</B>\n<!-- end -->");
            d.Button1->click();
            // After Apply no row is chosen, yet row 2 already shows the new caption and the boxes
            // keep their text.
            QCOMPARE(d.ListBox1->currentRow(), -1);
            QCOMPARE(d.ListBox1->item(2)->text(), "Bold");
            QCOMPARE(d.MemoA->toPlainText(), "</B>\n<!-- end -->");
            // Changed after Apply. With no slot chosen, OK saves nothing, so "<B>" stays stored.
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
            // The boxes start empty until a slot is chosen.
            QVERIFY(d.MemoA->toPlainText().isEmpty());
            d.ListBox1->setCurrentRow(2);
            // The caption comes back from the button, and the after-text comes back with "\n"
            // lines.
            QCOMPARE(d.EditCaption->text(), "Bold");
            QCOMPARE(d.MemoA->toPlainText(), "</B>\n<!-- end -->");
            // An emptied caption hides the button; the texts stay.
            d.EditCaption->clear();
            d.Button2->click();
        });
        QVERIFY(visibleButtons().isEmpty());
        QCOMPARE(stored("Custom\\HTML Values", "CH3 before"), "<B>");
        runDialog<TFormCustomH>("CustomHTML1", [](TFormCustomH& d) {
            // With its caption gone, slot 3 is listed under its default name again.
            QCOMPARE(listed(d.ListBox1), defaultList());
            d.Button2->click();
        });
    }

    // However a slot is chosen, it shows what it holds, so that OK keeps
    // what the author sees.
    void choosingASlotShowsIt_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("byKey"); // else clicked
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("HTML, clicked") << "CustomHTML1" << false << "Bold" << "<B>" << "</B>\n<!-- end -->";
        QTest::newRow("HTML, arrow key") << "CustomHTML1" << true << "Bold" << "<B>" << "</B>\n<!-- end -->";
        QTest::newRow("JavaScript, clicked") << "CustomJavaScript1" << false << "Alert" << "alert(1);\nalert(2);" << "";
    }
    void choosingASlotShowsIt() {
        QFETCH(QString, command);
        QFETCH(bool, byKey);
        QFETCH(QString, caption);
        QFETCH(QString, before);
        QFETCH(QString, after);
        CustomButtonStore store;
        // Slot 2, which is list row 1, is seeded in each family.
        QVERIFY(store.SaveHtmlButton("CH2", "Bold", "<B>", "</B>\r\n<!-- end -->"));
        QVERIFY(store.SaveScriptButton("CJ2", "Alert", "alert(1);\r\nalert(2);"));
        // Taken before the dialog so the test can check that OK changed nothing.
        const QStringList shown = visibleButtons();
        runDialog<CustomSlotsDialog>(qPrintable(command), [&](CustomSlotsDialog& d) {
            const auto click = [&d](int row) {
                QTest::mouseClick(d.ListBox1->viewport(), Qt::LeftButton, {},
                                  d.ListBox1->visualItemRect(d.ListBox1->item(row)).center());
            };
            if (byKey) {
                // A click on row 0 and then the Down arrow lands on row 1, the same row a direct
                // click chooses.
                click(0);
                QTest::keyClick(d.ListBox1, Qt::Key_Down);
            } else {
                click(1);
            }
            // Exactly one row, row 1, must end up selected.
            QCOMPARE(d.ListBox1->selectedItems(), QList<QListWidgetItem*>{d.ListBox1->item(1)});
            QCOMPARE(d.EditCaption->text(), caption);
            QCOMPARE(d.MemoB->toPlainText(), before);
            // MemoA may be null; the JavaScript slot stores a single value.
            if (d.MemoA)
                QCOMPARE(d.MemoA->toPlainText(), after);
            d.Button2->click();
        });
        QCOMPARE(visibleButtons(), shown);
        // The stored texts are unchanged after OK.
        QCOMPARE(stored("Custom\\HTML Values", "CH2 after"), "</B>\r\n<!-- end -->");
        QCOMPARE(stored("Custom\\JavaScript Values", "CJ2 value"), "alert(1);\r\nalert(2);");
    }

    void buttonsWriteIntoTheDocument_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("HTML around the selection")
            << "CH12" << 4 << 4 << QByteArray("<P>\r\n<B>word</B>\r\n<!-- end --></P>\r\n");
        // With no selection, both texts go in at the caret, ahead of "word".
        QTest::newRow("HTML at the caret") << "CH12" << 4 << 0 << QByteArray("<P>\r\n<B></B>\r\n<!-- end -->word</P>\r\n");
        // The script text replaces the selected word.
        QTest::newRow("script for the selection") << "CJ1" << 4 << 4 << QByteArray("<P>\r\nalert(1);\r\n</P>\r\n");
        // Position 8 is just after "word", so the script follows it.
        QTest::newRow("script at the caret") << "CJ1" << 8 << 0 << QByteArray("<P>\r\nwordalert(1);\r\n</P>\r\n");
        // A slot with empty texts leaves the document unchanged even with a selection.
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
        // The order follows visibleButtons: CH by number, then CJ.
        QCOMPARE(visibleButtons(), (QStringList{"CH2=Nothing", "CH12=Wrap", "CJ1=Alert"}));
        openPage("<P>\r\nword</P>\r\n", selStart, selLength);
        f_->window->Command(command)->trigger();
        QCOMPARE(f_->window->Editor->fileBytes(), expected);
    }

    // A button is as wide as its caption needs, at the usual font and at a
    // large one, and shows the caption as typed: "&" is no mnemonic there.
    void buttonsShowTheirCaptions_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("large"); // font
        QTest::newRow("wider than the designed button") << "Bold<>xy" << false;
        QTest::newRow("wider, large font") << "Bold<>xy" << true;
        QTest::newRow("ampersand") << "R&D" << false;
        QTest::newRow("two ampersands and dots") << "a&&b..." << false;
    }
    void buttonsShowTheirCaptions() {
        QFETCH(QString, caption);
        QFETCH(bool, large);
        // Held for the whole test, so the button is laid out at the chosen font size.
        const testsupport::LargeFont font(large);
        CustomButtonStore store;
        QVERIFY(store.SaveHtmlButton("CH1", caption, "<B>", "</B>"));
        QVERIFY(store.SaveHtmlButton("CH2", "Next", "", ""));
        TFrameForm* w = f_->window;
        // The CH toolbar's page is made current; the button's visibility is then awaited.
        w->Pagebar->setCurrentWidget(w->TabCH);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const auto* button = w->ToolCH->findChild<QToolButton*>("CH1");
        QTRY_VERIFY(button->isVisible());
        // The command keeps the caption exactly as typed.
        QCOMPARE(w->Command("CH1")->text(), caption);
        // What the button draws, its mnemonics taken, is the caption as typed.
        const auto drawn = [&](const QString& text, int flags) {
            // Both texts are drawn on equal white images with the button's font, so any difference
            // in glyphs shows.
            QImage image(400, 80, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(button->font());
            painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter | flags, text);
            return image;
        };
        // The button's text, drawn with mnemonics processed, must look like the plain caption. So
        // for "R&D" the button must show an ampersand, not an underlined D.
        QVERIFY(drawn(button->text(), Qt::TextShowMnemonic) == drawn(caption, 0));
        // Any clipped text on the toolbar is listed in the failure message.
        const QStringList cut = testsupport::cutTexts(*w->ToolCH);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        // CH1 must end before CH2 begins, so a wide caption pushes its neighbour along instead of
        // overlapping it.
        QVERIFY(button->geometry().right() < w->ToolCH->findChild<QToolButton*>("CH2")->geometry().left());
    }

    // The buttons come from the settings when the window is built.
    void buttonsAtStart() {
        // Saved before the window is rebuilt, so the new window must pick it up from the settings.
        QVERIFY(CustomButtonStore().SaveScriptButton("CJ7", "Seven", "7"));
        // The fixture's destructor later deletes this replacement window.
        delete f_->window;
        f_->window = new TFrameForm;
        QCOMPARE(visibleButtons(), QStringList{"CJ7=Seven"});
    }
};

OLV_TEST_MAIN(TestCustomButtons)
#include "tst_custom_buttons.moc"
