// The file lists of Tovrix's main window: one set of items and one
// selection, whichever way they are shown.

#include "tests/support/Suites.h"
#include "tovrix/FileListView.h"

#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using tovrix::FileListView;

class TestFileListView : public QObject {
    Q_OBJECT
private slots:
    void oneSelectionForEveryView() {
        FileListView list({{"Name", 140}, {"Size (bytes)", 80}, {"Date", 200}});
        list.resize(400, 300);
        list.show();
        for (const char* name : {"a.html", "b.txt", "c.js"})
            list.addItem(name, QIcon(), {"12", "Jan  5  12:30 "});
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.subItems(1), QStringList({"12", "Jan  5  12:30 "}));
        QCOMPARE(list.reportView()->columnWidth(1), 80);

        QSignalSpy changed(&list, &FileListView::selectionChanged);
        list.selectRow(2);
        list.selectRow(0);
        QCOMPARE(list.selectedCount(), 2);
        QCOMPARE(list.selectedCaptions(), QStringList({"a.html", "c.js"}));
        QVERIFY(changed.count() >= 2);

        // A click in the icon view selects the whole row, as the report
        // view does, and the report view sees it.
        list.setViewStyle(FileListView::vsIcon);
        QListView* icons = list.iconView();
        QTest::mouseClick(icons->viewport(), Qt::LeftButton, {},
                          icons->visualRect(icons->model()->index(1, 0)).center());
        QCOMPARE(list.selectedCaptions(), QStringList{"b.txt"});
        list.setViewStyle(FileListView::vsReport);
        QCOMPARE(list.selectedCount(), 1);

        // Replacing the items drops the selection, and says so.
        changed.clear();
        list.setItems({{"d.css", QIcon(), {"1", "Jan  5  12:30 "}}, {"e.pl", QIcon(), {}}});
        QCOMPARE(list.selectedCount(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(list.caption(1), "e.pl");
        QCOMPARE(list.subItems(0), QStringList({"1", "Jan  5  12:30 "}));

        list.clear();
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.selectedCount(), 0);
    }
};

OLV_TEST_MAIN(TestFileListView)
#include "tst_file_list_view.moc"
