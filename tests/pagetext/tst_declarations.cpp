/*
 * Checks where the editor finds an HTML charset declaration, against a real browser and against
 * the list of readings browsers may make. heads() builds one page head per rule about which <meta>
 * counts. pagesDeclareWhatChromiumFinds writes each head, followed by the same ASCII paragraph, to
 * its own file in a temporary directory. Chromium then loads them all in one run, and the test
 * compares the character set Chromium reports with declaredEncoding's answer for the same bytes.
 * readingsBrowsersMayMake is table-driven: each row gives a page and the ordered list
 * browserReadings must return, and firstBrowserReading must match that list's first entry.
 */
#include "pagetext/Declarations.h"
#include "tests/support/Suites.h"
#include "MetaTypes.h"

#include "tests/support/Files.h"
#include "tests/support/Requirements.h"
#include "tests/support/TopLevelPages.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pagetext;

namespace {

// A head and what it says: A and B are two labels that no detector would
// take the page's ASCII text for, so the encoding the browser reads it in
// tells which <meta> it followed, if any.
struct Head {
    // Shown in the failure report next to both encodings, so it has to say which rule the head
    // probes.
    const char* name;
    // Only the head: both the browser run and declaredEncoding see it followed by the same `<p
    // id="t">plain</p>` paragraph.
    QByteArray bytes;
};

// Pushes a declaration past a chosen byte offset by putting that many 'x' between before and
// after. For example, filled("<p>", 1000, "</p><meta ...>") starts the <meta> at byte 3 + 1000 + 4
// = 1007, inside the first 1024 bytes, while a count of 1030 starts it at 1037, past them.
QByteArray filled(const char* before, int bytes, const char* after) {
    return before + QByteArray(bytes, 'x') + after;
}

// Most rows pit koi8-r against iso-8859-5, so the set Chromium reports shows which declaration it
// followed. The rows carry no expected answer: each is checked against declaredEncoding's result,
// so a row only states a case, not a verdict.
QList<Head> heads() {
    const QByteArray big(1100, 'x');
    // Rows sized 1,100 and 2,000,000 put the declaration well beyond the first 1024 bytes, and a
    // few straddle that boundary. The huge comment checks a declaration far from the start, not
    // merely just past it.
    return {
        {"charset after content",
         R"(<meta http-equiv="Content-Type" content="text/html; charset=koi8-r" charset="iso-8859-5">)"},
        {"an unknown label in content, charset beside",
         R"(<meta http-equiv="Content-Type" content="text/html; charset=bogus" charset="iso-8859-5">)"},
        {"charset before content", R"(<meta charset="iso-8859-5" http-equiv="Content-Type" content="text/html; charset=koi8-r">)"},
        {"content before http-equiv", R"(<meta content="text/html; charset=iso-8859-5" http-equiv="Content-Type">)"},
        {"content without http-equiv", R"(<meta content="text/html; charset=iso-8859-5">)"},
        {"http-equiv with blanks", R"(<meta http-equiv=" content-type " content="text/html; charset=iso-8859-5">)"},
        {"http-equiv twice, refresh first",
         R"(<meta http-equiv="refresh" http-equiv="Content-Type" content="text/html; charset=iso-8859-5">)"},
        {"charset twice", R"(<meta charset="koi8-r" charset="iso-8859-5">)"},
        {"charset twice, an unknown label last", R"(<meta charset="iso-8859-5" charset="bogus">)"},
        {"content twice", R"(<meta http-equiv="Content-Type" content="charset=koi8-r" content="charset=iso-8859-5">)"},
        {"content twice, the last without charset",
         R"(<meta http-equiv="Content-Type" content="charset=iso-8859-5" content="text/html">)"},
        {"an empty charset before content", R"(<meta charset="" http-equiv="Content-Type" content="charset=iso-8859-5">)"},
        {"an unknown charset before content",
         R"(<meta charset="bogus" http-equiv="Content-Type" content="charset=iso-8859-5">)"},
        {"a <meta> that names nothing, then one that does", R"(<meta charset="bogus"><meta charset="iso-8859-5">)"},
        {"two charset= in content", R"(<meta http-equiv="Content-Type" content="charset=bogus; charset=iso-8859-5">)"},
        {"charsetx= first in content", R"(<meta http-equiv="Content-Type" content="charsetx=koi8-r; charset=iso-8859-5">)"},
        {"an unquoted label ends at a quote", R"(<meta http-equiv="Content-Type" content='charset=iso-8859-5"x'>)"},
        {"an unterminated quote in content", R"(<meta http-equiv="Content-Type" content="charset='iso-8859-5">)"},
        {"a control character before =", "<meta http-equiv=\"Content-Type\" content=\"charset\x0b=iso-8859-5\">"},
        {"a control character around a charset", "<meta charset=\"\x0biso-8859-5\">"},
        {"blanks and capitals around a charset", R"(<meta charset="  ISO-8859-5  ">)"},
        {"a line break in content", "<meta http-equiv=\"Content-Type\" content=\"text/html;\rcharset=iso-8859-5\">"},
        {"&quot; in content", R"(<meta http-equiv="Content-Type" content="text/html; charset=&quot;iso-8859-5&quot;">)"},
        {"&quot without its semicolon", R"(<meta http-equiv="Content-Type" content="charset=&quot iso-8859-5">)"},
        {"&semi; in content", R"(<meta http-equiv="Content-Type" content="charset=iso-8859-5&semi;x">)"},
        {"&#9; before a charset", R"(<meta charset="&#9;iso-8859-5">)"},
        {"&#x69; as a letter", R"(<meta charset="&#x69;so-8859-5">)"},
        {"an unknown reference", R"(<meta charset="iso-8859-5&bogus;">)"},
        {"<meta/charset", R"(<meta/charset="iso-8859-5">)"},
        {"upper case", R"(<META HTTP-EQUIV="CONTENT-TYPE" CONTENT="TEXT/HTML; CHARSET=ISO-8859-5">)"},
        {"in a script's text", R"(<script>var s = "<meta charset=koi8-r>";</script><meta charset="iso-8859-5">)"},
        {"in a title", "<title><meta charset=koi8-r></title><meta charset=\"iso-8859-5\">"},
        {"in a textarea", "<textarea><meta charset=koi8-r></textarea><meta charset=\"iso-8859-5\">"},
        {"in a style sheet", "<style><meta charset=koi8-r></style><meta charset=\"iso-8859-5\">"},
        {"in noscript", "<noscript><meta charset=koi8-r></noscript><meta charset=\"iso-8859-5\">"},
        {"in noembed", "<noembed><meta charset=koi8-r></noembed><meta charset=\"iso-8859-5\">"},
        {"in an iframe", "<iframe><meta charset=koi8-r></iframe><meta charset=\"iso-8859-5\">"},
        {"in xmp", "<xmp><meta charset=koi8-r></xmp><meta charset=\"iso-8859-5\">"},
        {"after plaintext", "<plaintext><meta charset=koi8-r>"},
        {"in a script's escaped text", "<script><!--<script></script><meta charset=koi8-r>--></script><meta charset=iso-8859-5>"},
        {"after a script ended in its escaped text", "<script><!--</script><meta charset=iso-8859-5>"},
        {"in a comment inside a script", "<script><!-- <meta charset=koi8-r> --></script>"},
        {"in an attribute's value", R"(<a title="x><meta charset=koi8-r>"><meta charset="iso-8859-5">)"},
        {"--!> ends a comment", "<!-- a --!><meta charset=\"iso-8859-5\"><!-- -->"},
        {"<!--> is a comment", "<!--><meta charset=\"iso-8859-5\"><!-- -->"},
        {"a comment within a comment", "<!-- <!-- --><meta charset=\"iso-8859-5\">"},
        {"an unterminated comment", "<!-- <meta charset=\"iso-8859-5\">"},
        {"CDATA is a bogus comment", "<![CDATA[ <meta charset=koi8-r> ]]><meta charset=\"iso-8859-5\">"},
        {"an end tag's attributes", "</p charset=koi8-r><meta charset=\"iso-8859-5\">"},
        {"a bogus end tag", "</ meta charset=koi8-r><meta charset=\"iso-8859-5\">"},
        {"a processing instruction", "<?php echo 1 ?><meta charset=\"iso-8859-5\">"},
        {"behind a comment of 1,100 bytes", filled("<!--", 1100, "--><meta charset=\"iso-8859-5\">")},
        {"behind 2 MB of comment", filled("<!--", 2000000, "--><meta charset=\"iso-8859-5\">")},
        {"after 1,100 bytes of the body", filled("<p>", 1100, "</p><meta charset=\"iso-8859-5\">")},
        {"after the body's first 1,010 bytes", filled("<p>", 1000, "</p><meta charset=\"iso-8859-5\">")},
        {"just past 1024 bytes of the body", filled("<p>", 1030, "</p><meta charset=\"iso-8859-5\">")},
        {"inside a paragraph that crosses 1024 bytes", filled("<p>", 1010, "<meta charset=\"iso-8859-5\"></p>")},
        {"after a head's tags past 1024 bytes",
         filled("<html><head><title>", 1100, "</title><link rel=x><base href=x><object></object><meta charset=iso-8859-5>")},
        {"after text past 1024 bytes", filled("hello<!--", 1100, "--><meta charset=\"iso-8859-5\">")},
        {"after a script past 1024 bytes", filled("<script>", 1100, "</script><meta charset=\"iso-8859-5\">")},
        {"after noscript past 1024 bytes", filled("<noscript>", 1100, "</noscript><meta charset=\"iso-8859-5\">")},
        {"after noembed past 1024 bytes", filled("<noembed>", 1100, "</noembed><meta charset=\"iso-8859-5\">")},
        {"after a template past 1024 bytes", filled("<template>", 1100, "</template><meta charset=\"iso-8859-5\">")},
        {"after </head> past 1024 bytes", filled("</head><!--", 1100, "--><meta charset=\"iso-8859-5\">")},
        {"after </title> past 1024 bytes", filled("</title><!--", 1100, "--><meta charset=\"iso-8859-5\">")},
        {"after <br/> past 1024 bytes", filled("<br/><!--", 1100, "--><meta charset=\"iso-8859-5\">")},
        {"after a DOCTYPE past 1024 bytes", filled("<!DOCTYPE html><!--", 1100, "--><meta charset=\"iso-8859-5\">")},
        {"UTF-16 named", "<meta charset=\"utf-16\">"},
        {"x-user-defined named", "<meta charset=\"x-user-defined\">"},
        {"a label of the replacement encoding", "<meta charset=\"iso-2022-kr\">"},
        {"an XML declaration", "<?xml version=\"1.0\" encoding=\"iso-8859-5\"?>"},
        {"an XML declaration, then a <meta>", "<?xml version=\"1.0\" encoding=\"koi8-r\"?><meta charset=\"iso-8859-5\">"},
        {"an XML declaration after a blank", " <?xml version=\"1.0\" encoding=\"iso-8859-5\"?>"},
        {"an XML declaration in single quotes, no version", "<?xml encoding='iso-8859-5'?>"},
        {"an XML declaration's encoding in capitals", "<?xml version=\"1.0\" ENCODING=\"iso-8859-5\"?>"},
        {"an XML declaration without quotes", "<?xml version=\"1.0\" encoding=iso-8859-5?>"},
        {"an XML declaration naming UTF-16", "<?xml version=\"1.0\" encoding=\"utf-16\"?>"},
        {"an XML declaration's label within blanks", "<?xml version=\"1.0\" encoding=\" utf-8 \"?>"},
        {"an XML declaration's label with a blank after it", "<?xml version=\"1.0\" encoding=\"iso-8859-5 \"?>"},
        {"an XML declaration's label after a tab", "<?xml version=\"1.0\" encoding=\"\tiso-8859-5\"?>"},
        {"an XML declaration's label before a form feed", "<?xml version=\"1.0\" encoding=\"iso-8859-5\f\"?>"},
        {"an XML declaration naming x-user-defined", "<?xml version='1.0' encoding='x-user-defined'?>"},
        {"an XML declaration naming x-user-defined, then a <meta>",
         "<?xml version=\"1.0\" encoding=\"x-user-defined\"?><meta charset=\"iso-8859-5\">"},
    };
}

} // namespace

// Which <meta> counts in a page, judged by Chromium: each page read
// top-level, served without a charset, in the encoding the editor takes it
// for.
class TestDeclarations : public QObject {
    Q_OBJECT

private slots:
    // Loads every head through Chromium in a single run rather than one run per page. It collects
    // each mismatch instead of stopping at the first, so one failure lists every row where the two
    // sides disagree.
    void pagesDeclareWhatChromiumFinds() {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        // The pages live only as long as dir. readTopLevel has to finish reading them before the
        // directory is removed at the end of this scope.
        QTemporaryDir dir;
        const QList<Head> list = heads();
        QStringList pages;
        // Each file name carries the row index i. This keeps read[i] aligned with list[i] only if
        // readTopLevel returns its results in the order of pages.
        for (qsizetype i = 0; i < list.size(); ++i) {
            pages << QStringLiteral("head%1.html").arg(i);
            // The paragraph is plain ASCII, so it reads the same under either label and gives the
            // browser nothing of its own to follow.
            testsupport::writeFile(dir.filePath(pages.last()), list[i].bytes + "<p id=\"t\">plain</p>");
        }
        // Filled by readTopLevel when the browser run fails as a whole; it is checked before any
        // row is compared.
        QString error;
        const QList<testsupport::PageReading> read =
            testsupport::readTopLevel(chromium, dir.path(), pages, testsupport::kParagraphTexts, &error);
        // A failed run stops the test here, since per-row results would then mean nothing.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList wrong;
        for (qsizetype i = 0; i < list.size(); ++i) {
            // Exactly the bytes written to disk, so both sides judge identical input.
            const Encoding ours = declaredEncoding(list[i].bytes + "<p id=\"t\">plain</p>", FileKind::Page);
            // A page that declares nothing is guessed; its ASCII as windows-1252.
            const Encoding expected = ours == Encoding::None ? Encoding::Windows1252 : ours;
            // Chromium reports a label string, and forLabel maps it to an Encoding. The comparison
            // is then between enum values, not label spellings.
            const Encoding theirs = forLabel(read[i].characterSet.toLatin1());
            // A load error for one page counts as a mismatch even when the encodings happen to
            // agree.
            if (!read[i].error.isEmpty() || theirs != expected)
                wrong << QStringLiteral("%1: ours %2, Chromium's %3 %4")
                             .arg(list[i].name, QString::fromLatin1(name(expected)), read[i].characterSet, read[i].error);
        }
        // All mismatches, one per line, become the failure message.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // Where the standard's prescan finds another <meta>, or none, a browser
    // may read the page so too: both are among its readings.
    void readingsBrowsersMayMake_data() {
        // One page per row, given as raw bytes.
        QTest::addColumn<QByteArray>("page");
        // The ordered list browserReadings must return. Its length differs by row: one entry
        // behind a BOM, two or three elsewhere.
        QTest::addColumn<QList<Encoding>>("readings");
        // guess stands for Encoding::None, a reading in which no declaration counts.
        const auto koi = Encoding::Koi8R, cyr = Encoding::Iso8859_5, guess = Encoding::None;
        // One plain declaration still yields two entries, both koi8-r. Duplicates are kept, so the
        // list is compared position by position, not as a set.
        QTest::newRow("one <meta>") << QByteArray("<meta charset=koi8-r>") << QList<Encoding>{koi, koi};
        // Two charset attributes in one tag: koi8-r is expected first and iso-8859-5 second, so
        // both attributes appear among the readings.
        QTest::newRow("charset twice") << QByteArray("<meta charset=iso-8859-5 charset=koi8-r>")
                                       << QList<Encoding>{koi, cyr};
        // A <meta> inside a script's string adds iso-8859-5 as the second reading, after the
        // koi8-r declared outside it.
        QTest::newRow("in a script's text") << QByteArray("<script>\"<meta charset=iso-8859-5>\"</script><meta charset=koi8-r>")
                                            << QList<Encoding>{koi, cyr};
        // The <meta> begins at byte 4 + 1100 + 3 = 1107. Three readings come back: koi8-r, then
        // None, then koi8-r again.
        QTest::newRow("past 1024 bytes, in the head") << filled("<!--", 1100, "--><meta charset=koi8-r>")
                                                      << QList<Encoding>{koi, guess, koi};
        // After body content the first two readings are already None, yet koi8-r still appears
        // third, so a late <meta> stays among the possibilities.
        QTest::newRow("past 1024 bytes of the body") << filled("<p>", 1100, "</p><meta charset=koi8-r>")
                                                     << QList<Encoding>{guess, guess, koi};
        // With no declaration both readings are None.
        QTest::newRow("nothing") << QByteArray("<p>plain</p>") << QList<Encoding>{guess, guess};
        // A UTF-8 BOM leaves exactly one reading, Utf8, and the <meta> behind it adds nothing.
        QTest::newRow("a BOM") << QByteArray("\xef\xbb\xbf<meta charset=koi8-r>") << QList<Encoding>{Encoding::Utf8};
    }
    void readingsBrowsersMayMake() {
        QFETCH(QByteArray, page);
        QFETCH(QList<Encoding>, readings);
        // Readings is iterable, and it is copied into a QList so QCOMPARE can compare and print
        // both sides.
        const Readings found = browserReadings(page, FileKind::Page);
        QCOMPARE(QList<Encoding>(found.begin(), found.end()), readings);
        // firstBrowserReading must give the same answer as the full list's first entry.
        QCOMPARE(firstBrowserReading(page, FileKind::Page), readings.first());
    }
};

// Expands to the entry point that runs the TestDeclarations slots.
OLV_TEST_MAIN(TestDeclarations)
#include "tst_declarations.moc"
