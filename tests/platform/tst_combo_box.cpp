/*
 * Checks the editable combo box made by platform::editableComboBox. Each row types into a box
 * holding "true" and "false" with no item current. It then commits the text either with Return or
 * by moving focus to a second field. The box must keep the text exactly as typed, in its own case
 * and without completion, and must add nothing to its list.
 */
#include "platform/ComboBox.h"
#include "tests/support/Suites.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// What an editable combo box holds once the author has typed into it and
// moved on, by Enter or by leaving it.
class TestComboBox : public QObject {
    Q_OBJECT

private slots:
    void typedTextStays_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter"); // else the focus leaves
        QTest::addColumn<QString>("held");
        QTest::newRow("an item in another case, Enter") << "True" << true << "True";
        QTest::newRow("an item in another case, left") << "TRUE" << false << "TRUE";
        QTest::newRow("the start of an item is not completed") << "tr" << false << "tr";
        QTest::newRow("an item as it is") << "false" << true << "false";
        QTest::newRow("no item at all") << "yes" << true << "yes";
    }
    void typedTextStays() {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, held);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QComboBox* box = platform::editableComboBox();
        box->addItems({"true", "false"});
        // Starts with no item current, so the typed text is not mixed with an item's text.
        box->setCurrentIndex(-1);
        auto* next = new QLineEdit;
        layout->addWidget(box);
        layout->addWidget(next);
        window.show();
        window.activateWindow();
        // Key clicks and the focus moving to the next field need an active window; without one,
        // leaving the box would not commit anything.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        box->setFocus();
        QTest::keyClicks(box->lineEdit(), typed);
        if (enter)
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        else
            next->setFocus();
        QCOMPARE(box->currentText(), held);
        QCOMPARE(box->count(), 2); // nothing added to the list
    }
};

OLV_TEST_MAIN(TestComboBox)
#include "tst_combo_box.moc"
