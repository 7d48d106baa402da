#include "frame/CommandMap.h"
#include "frame/MDIFrame.h"
#include "frame/app/ProgramLaunchers.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"
#include "wizard/WizardFrame.h"
#include "WizardCommands.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Every multi-page wizard: File > New's page wizard, then the HTML menu's
// and the JavaScript menu's.
QStringList wizardHandlers() {
    return QStringList{"ProjWizardClick"} + wizardCommands();
}

// The first menu item that runs the handler.
QString menuItem(const QString& handler) {
    for (const platform::Row& row : frame::table())
        if (row.kind == platform::Kind::Item && handler == QLatin1String(row.handler))
            return QLatin1String(row.name);
    return QString();
}

// The boxes of the page shown that the author can type into.
QList<QWidget*> textBoxes(const wizard::WizardFrame& w) {
    QList<QWidget*> boxes;
    for (QWidget* child : w.PageControl->currentWidget()->findChildren<QWidget*>()) {
        const auto* line = qobject_cast<QLineEdit*>(child);
        const auto* memo = qobject_cast<QPlainTextEdit*>(child);
        if (((line && !line->isReadOnly()) || (memo && !memo->isReadOnly())) && child->isVisible()
            && child->isEnabled())
            boxes << child;
    }
    return boxes;
}

QString textOf(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    return static_cast<const QPlainTextEdit*>(box)->toPlainText();
}

// Back, Next and Finish: 1 enabled, 0 not.
QString navigation(const wizard::WizardFrame& w) {
    return QString::number(int(w.BackB->isEnabled())) + QString::number(int(w.NextB->isEnabled()))
           + QString::number(int(w.FinishB->isEnabled()));
}

void keyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Opens the wizard that the handler's menu item runs, in the program's
// window with a page open, and hands it, shown and active, to work.
void runWizard(const QString& handler, const std::function<void(wizard::WizardFrame&)>& work) {
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toLocal8Bit());
    TFrameForm window(programLaunchers());
    window.show();
    QVERIFY(window.NewDocumentTab(folder.filePath("page.html")));
    const QString item = menuItem(handler);
    QVERIFY2(!item.isEmpty(), qPrintable(handler));
    testsupport::ScriptedUi ui;
    ui.expectDialog([&work](QDialog& dialog) {
        auto& w = static_cast<wizard::WizardFrame&>(dialog);
        w.show();
        if (QTest::qWaitForWindowActive(&w))
            work(w);
        else
            testsupport::failRunningTest(QStringLiteral("the wizard never became active"));
        w.CancelB->click();
        return w.result();
    });
    window.Command(item)->trigger();
    QVERIFY(ui.allAnswered());
}

void everyWizard() {
    QTest::addColumn<QString>("handler");
    for (const QString& handler : wizardHandlers())
        QTest::newRow(qPrintable(handler)) << handler;
}

} // namespace

// The keys of every wizard, pressed as the author presses them.
class TestWizardKeys : public QObject {
    Q_OBJECT

private slots:
    // Ctrl+Tab and Ctrl+Shift+Tab turn the page wherever the focus is, also
    // on the button row, where clicks on Next leave it.
    void ctrlTabFromTheButtons_data() { everyWizard(); }
    void ctrlTabFromTheButtons() {
        QFETCH(QString, handler);
        runWizard(handler, [](wizard::WizardFrame& w) {
            const int last = w.PageControl->count() - 1;
            while (w.NextB->isEnabled())
                QTest::mouseClick(w.NextB, Qt::LeftButton);
            QCOMPARE(w.currentPage(), last);
            QVERIFY(w.isAncestorOf(QApplication::focusWidget()));
            QVERIFY(!w.PageControl->isAncestorOf(QApplication::focusWidget()));
            keyToFocus(Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(w.currentPage(), 0);
            QCOMPARE(navigation(w), QStringLiteral("010"));
            QTest::mouseClick(w.NextB, Qt::LeftButton);
            keyToFocus(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(w.currentPage(), 0);
            keyToFocus(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(w.currentPage(), last);
            QCOMPARE(navigation(w), QStringLiteral("101"));
        });
    }

    // On every page, the mnemonic of each button that is off (Alt+B and
    // Alt+F on the first page, Alt+F on the middle ones, Alt+N on the
    // last) types nothing into any box the author can type into and turns
    // no page. Every wizard has such a box on some page, so each is tried.
    void disabledMnemonicsTypeNothing_data() { everyWizard(); }
    void disabledMnemonicsTypeNothing() {
        QFETCH(QString, handler);
        runWizard(handler, [](wizard::WizardFrame& w) {
            const int last = w.PageControl->count() - 1;
            QStringList tried, typed;
            for (int page = 0; page <= last; ++page) {
                // A page whose boxes are all off until chosen: the author
                // ticks every choice, which turns the optional ones on.
                if (textBoxes(w).isEmpty())
                    for (QAbstractButton* choice : w.PageControl->currentWidget()->findChildren<QAbstractButton*>())
                        if ((qobject_cast<QCheckBox*>(choice) || qobject_cast<QRadioButton*>(choice))
                            && choice->isVisible() && choice->isEnabled() && !choice->isChecked())
                            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(4, choice->height() / 2));
                for (QWidget* box : textBoxes(w)) {
                    box->setFocus(Qt::MouseFocusReason);
                    // The box, or the control it is part of (an editable list).
                    const QWidget* focus = QApplication::focusWidget();
                    QVERIFY(focus == box || (focus && focus->isAncestorOf(box)));
                    for (QPushButton* off : {w.BackB, w.NextB, w.FinishB}) {
                        if (off->isEnabled())
                            continue;
                        const QChar mnemonic = off->text().at(off->text().indexOf(QLatin1Char('&')) + 1).toUpper();
                        const QString before = textOf(box);
                        keyToFocus(Qt::Key(mnemonic.unicode()), Qt::AltModifier);
                        QTest::qWait(0);
                        const QString key =
                            QStringLiteral("page %1, %2, Alt+%3").arg(page + 1).arg(box->objectName()).arg(mnemonic);
                        tried << key;
                        if (textOf(box) != before)
                            typed << key + QStringLiteral(": \"%1\"").arg(textOf(box));
                        QCOMPARE(w.currentPage(), page);
                    }
                }
                if (page < last)
                    QTest::mouseClick(w.NextB, Qt::LeftButton);
            }
            QVERIFY2(!tried.isEmpty(), "no key tried on a button that is off");
            QCOMPARE(typed, QStringList());
        });
    }
};

OLV_TEST_MAIN(TestWizardKeys)
#include "tst_wizard_keys.moc"
