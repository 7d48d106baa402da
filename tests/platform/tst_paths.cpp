/*
 * Tests two path helpers. platform::joinPath puts a name after a folder with one slash between
 * them, and keeps a name that is already a whole path. With no folder, it prefixes a leading-colon
 * name with ./, since in Qt a leading colon marks a resource path. platform::absolutePath resolves
 * against the current directory, removes .., doubled and trailing slashes, and leaves an empty
 * path empty.
 */
#include "platform/Paths.h"
#include "tests/support/Suites.h"

#include <QDir>
#include <QTest>

class TestPaths : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a folder, a name and the exact path joinPath must return for them.
    void joinPath_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::newRow("name") << "/w/site" << "index.html" << "/w/site/index.html";
        QTest::newRow("folder ending in /") << "/w/site/" << "index.html" << "/w/site/index.html";
        QTest::newRow("root") << "/" << "index.html" << "/index.html";
        QTest::newRow("leading colon") << "/w/site" << ":notes" << "/w/site/:notes";
        QTest::newRow("relative path") << "/w/site" << "js-bin/:menu.js" << "/w/site/js-bin/:menu.js";
        QTest::newRow("whole path") << "/w/site" << "/e/a.html" << "/e/a.html";
        // An empty name returns the folder alone, without a slash added.
        QTest::newRow("no name") << "/w/site" << "" << "/w/site";
        QTest::newRow("no folder") << "" << "a.html" << "a.html";
        // Without a folder ":notes" gets "./", while "a.html" in the row above is returned bare.
        QTest::newRow("no folder, leading colon") << "" << ":notes" << "./:notes";
    }
    void joinPath() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QCOMPARE(platform::joinPath(folder, name), joined);
    }

    void absolutePath() {
        const QString here = QDir::currentPath();
        QCOMPARE(platform::absolutePath(":site.qpj"), here + "/:site.qpj");
        QCOMPARE(platform::absolutePath("sub/../a.html"), here + "/a.html");
        QCOMPARE(platform::absolutePath("/w//site/"), "/w/site");
        QCOMPARE(platform::absolutePath(""), "");
    }
};

OLV_TEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
