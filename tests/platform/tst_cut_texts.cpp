// The dialog text check itself: it finds each kind of cut text, on any
// page, and passes a dialog whose layout gives every text its room.

#include "tests/support/DialogTexts.h"
#include "tests/support/Suites.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

namespace {

// Far wider than the 100 to 200 px of room the rows below give it.
const QString kLong = QStringLiteral("A text a good deal longer than the room it was given");

// A window of 400 x 300 holding what fill puts into it, placed by hand.
std::unique_ptr<QWidget> window(const std::function<void(QWidget&)>& fill) {
    // Children are placed with setGeometry in most rows, so their sizes are exactly as each row
    // sets them. The unique_ptr owns the window and everything fill puts in it.
    auto w = std::make_unique<QWidget>();
    w->setFixedSize(400, 300);
    fill(*w);
    return w;
}

} // namespace

class TestCutTexts : public QObject {
    Q_OBJECT
private slots:
    void finds_data() {
        QTest::addColumn<std::function<void(QWidget&)>>("fill");
        // A substring expected in the single line reported.
        QTest::addColumn<QString>("found"); // in the one line reported; "" for none

        // The layout gives the wrapping label, the check box, the group title and the button the
        // room they need, so nothing may be reported.
        QTest::newRow("laid out") << std::function<void(QWidget&)>([](QWidget& w) {
            auto* layout = new QVBoxLayout(&w);
            auto* wrapped = new QLabel(kLong.repeated(4));
            wrapped->setWordWrap(true);
            auto* box = new QGroupBox(kLong);
            (new QVBoxLayout(box))->addWidget(new QRadioButton(QStringLiteral("One")));
            layout->addWidget(wrapped);
            layout->addWidget(new QCheckBox(QStringLiteral("Check")));
            layout->addWidget(box);
            layout->addWidget(new QPushButton(QStringLiteral("&OK")));
        }) << "";
        QTest::newRow("label") << std::function<void(QWidget&)>([](QWidget& w) {
            (new QLabel(kLong, &w))->setGeometry(0, 0, 100, 30);
        }) << "QLabel";
        // Three repeats wrap onto several lines at 200 px width, more than 20 px can show. The
        // report names the height that is short.
        QTest::newRow("wrapped label") << std::function<void(QWidget&)>([](QWidget& w) {
            auto* label = new QLabel(kLong.repeated(3), &w);
            label->setWordWrap(true);
            label->setGeometry(0, 0, 200, 20);
        }) << "px of height";
        QTest::newRow("check box") << std::function<void(QWidget&)>([](QWidget& w) {
            (new QCheckBox(kLong, &w))->setGeometry(0, 0, 120, 30);
        }) << "QCheckBox";
        QTest::newRow("button") << std::function<void(QWidget&)>([](QWidget& w) {
            (new QPushButton(kLong, &w))->setGeometry(0, 0, 120, 30);
        }) << "QPushButton";
        QTest::newRow("group title") << std::function<void(QWidget&)>([](QWidget& w) {
            (new QGroupBox(kLong, &w))->setGeometry(0, 0, 100, 80);
        }) << "QGroupBox";
        QTest::newRow("beyond the window's edge") << std::function<void(QWidget&)>([](QWidget& w) {
            auto* label = new QLabel(QStringLiteral("Edge"), &w);
            // Placed at x 380 in a 400 px window at its hinted size, so any hint wider than 20 px
            // reaches past the right edge.
            label->setGeometry(380, 0, label->sizeHint().width(), label->sizeHint().height());
        }) << "reaches outside";
        QTest::newRow("on a page not shown") << std::function<void(QWidget&)>([](QWidget& w) {
            // The stack shows its first, empty page. The cut label sits on the second, hidden page
            // and must still be found.
            auto* stack = new QStackedWidget(&w);
            stack->setGeometry(0, 0, 400, 300);
            stack->addWidget(new QWidget);
            auto* page = new QWidget;
            (new QLabel(kLong, page))->setGeometry(0, 0, 100, 30);
            stack->addWidget(page);
        }) << "QLabel";
    }
    void finds() {
        QFETCH(std::function<void(QWidget&)>, fill);
        QFETCH(QString, found);
        const std::unique_ptr<QWidget> w = window(fill);
        w->show();
        // Waits until the window is on screen, so the children's geometries are final before they
        // are checked.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QStringList cut = testsupport::cutTexts(*w);
        if (found.isEmpty()) {
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        } else {
            // Exactly one report, so a row's cut text is not also reported some other way.
            QCOMPARE(cut.size(), 1);
            QVERIFY2(cut.first().contains(found), qPrintable(cut.first()));
        }
    }
};

OLV_TEST_MAIN(TestCutTexts)
#include "tst_cut_texts.moc"
