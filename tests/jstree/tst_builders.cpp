#include "BuilderCases.h"
#include "tests/support/Suites.h"

#include <QTest>

namespace {

template <class Case>
void addRows(const QList<Case>& cases) {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(cases.size()); ++i)
        QTest::newRow(cases[i].name) << i;
}

// A refused case gives its message and no text; any other gives no
// message and its text.
template <class Case, class Refusal, class Text>
void check(const QList<Case>& cases, Refusal refusal, Text text) {
    QFETCH(int, row);
    const Case& c = cases[row];
    if (c.refused) {
        QCOMPARE(refusal(c.values), c.expected);
    } else {
        QCOMPARE(refusal(c.values), QString());
        QCOMPARE(text(c.values), c.expected);
    }
}

} // namespace

// The texts of the object, window-open, conditional-statement and date
// builders from the values their dialogs hold.
class TestBuilders : public QObject {
    Q_OBJECT
private slots:
    void object_data() { addRows(objectCases()); }
    void object() { check(objectCases(), jstree::objectRefusal, jstree::objectText); }

    void windowOpen_data() { addRows(windowOpenCases()); }
    void windowOpen() { check(windowOpenCases(), jstree::windowOpenRefusal, jstree::windowOpenText); }

    void condition_data() { addRows(conditionCases()); }
    void condition() { check(conditionCases(), jstree::conditionRefusal, jstree::conditionText); }

    void date_data() { addRows(dateCases()); }
    void date() { check(dateCases(), jstree::dateRefusal, jstree::dateText); }
};

OLV_TEST_GUILESS_MAIN(TestBuilders)
#include "tst_builders.moc"
