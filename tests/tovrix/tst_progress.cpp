// The transfer progress window: its lines for bytes done, time and total,
// the bar over 64-bit sizes, and Cancel.

#include "TovrixSettings.h"
#include "tests/support/Suites.h"
#include "tovrix/Main.h"
#include "tovrix/Transfer.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <climits>

using tovrix::ProgressTexts;
using tovrix::TFormMain;
using tovrix::TSendForm;

class TestProgress : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

private slots:
    // Points the settings at a temporary home once for the whole class.
    void initTestCase() { ftptest::useHome(home_.path()); }

    void texts_data() {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("percent");
        // Rows with no time left give no value, and the check compares against "-" instead.
        QTest::addColumn<QString>("remaining"); // "-": nothing, the window keeps its text
        const QLocale c = QLocale::c();
        // In the first second the rate is all that is done.
        QTest::newRow("first second") << 1536LL << 0LL << 1LL << 3072LL << c << "1.50 KB per second" << "50%"
                                      << "00:00:01";
        // 3,700,000 bytes left at 1000 per second take 3700 s, which is 01:01:40; 1000 of
        // 3,701,000 rounds down to 0%.
        QTest::newRow("an hour, a minute, 40 s left") << 1000LL << 0LL << 1LL << 1000LL + 3700 * 1000 << c
                                                      << "0.98 KB per second" << "0%" << "01:01:40";
        // 1000 of 60000 is 1.67%, shown as 1%, so the share is cut down rather than rounded.
        QTest::newRow("59 s left") << 1000LL << 0LL << 1LL << 60000LL << c << "0.98 KB per second" << "1%" << "00:00:59";
        QTest::newRow("ten hours left") << 1000LL << 0LL << 1LL << 1000LL + 36000 * 1000 << c << "0.98 KB per second"
                                        << "0%" << "10:00:00";
        // 360000 s left is 100 hours, so the hours field widens beyond two digits instead of
        // wrapping.
        QTest::newRow("hours beyond two digits") << 1LL << 0LL << 1LL << 360001LL << c << "0.00 KB per second" << "0%"
                                                 << "100:00:00";
        // 30,000,000 bytes in 10 s is 3,000,000/s, or 2929.69 KB/s; the 20,000,000 left take 6.67
        // s, shown as 6.
        QTest::newRow("60 percent") << 30000000LL << 0LL << 10LL << 50000000LL << c << "2929.69 KB per second" << "60%"
                                    << "00:00:06";
        QTest::newRow("past 4 GiB") << 3000000000LL << 0LL << 1LL << 6000000000LL << c << "2929687.50 KB per second"
                                    << "50%" << "00:00:01";
        // Exact integer arithmetic gives 49%, since LLONG_MAX/2 is just under half of LLONG_MAX,
        // and the row needs a share computed without overflowing done * 100.
        QTest::newRow("where done * 100 overflows") << LLONG_MAX / 2 << 0LL << 1LL << LLONG_MAX << c
                                                    << QLocale::c().toString(double(LLONG_MAX / 2) / 1024, 'f', 2)
                                                           + " KB per second"
                                                    << "49%" << "00:00:01";
        QTest::newRow("nothing moved yet") << 0LL << 0LL << 1LL << 1000LL << c << "0.00 KB per second" << "0%" << "-";
        // No size known: no share of it and no time left, nor a division by it.
        QTest::newRow("total not known") << 500LL << 0LL << 1LL << 0LL << c << "0.49 KB per second" << "" << "-";
        // A done count above the total shows 200%, and the time left stops at zero rather than
        // going negative.
        QTest::newRow("file grew past its size") << 2000LL << 0LL << 1LL << 1000LL << c << "1.95 KB per second" << "200%"
                                                 << "00:00:00";
        // A resumed download: the rate and the time left are this
        // transfer's; the bytes and the share are the whole file's.
        QTest::newRow("resumed") << 280000000LL << 240000000LL << 1LL << 560000000LL << c
                                 << "39062.50 KB per second" << "50%" << "00:00:07";
        // The user's separators.
        QTest::newRow("English separators") << 2000000000LL << 0LL << 1LL << 4000000000LL << QLocale(QLocale::English)
                                            << "1,953,125.00 KB per second" << "50%" << "00:00:01";
        QTest::newRow("German separators") << 2000000000LL << 0LL << 1LL << 4000000000LL << QLocale(QLocale::German)
                                           << "1.953.125,00 KB per second" << "50%" << "00:00:01";
    }
    void texts() {
        QFETCH(qint64, done);
        QFETCH(qint64, start);
        QFETCH(qint64, elapsed);
        QFETCH(qint64, total);
        QFETCH(QLocale, locale);
        QFETCH(QString, remaining);
        // The status line names the 777 passed in rather than total, so the size shown and the
        // size the share is taken of are separate inputs.
        const ProgressTexts t = tovrix::progressTexts(done, start, elapsed, total, 777, locale);
        // Integer division: the rate counts only this transfer's bytes, done minus start.
        QCOMPARE(t.bytesPerSecond, (done - start) / elapsed);
        QCOMPARE(t.status, QString("%1 bytes of 777 transferred").arg(done));
        QTEST(t.rate, "rate");
        QTEST(t.percent, "percent");
        QCOMPARE(t.remaining.value_or("-"), remaining);
    }

    void window() {
        TFormMain main;
        // The status line takes its size from the main window's TransferSize, while the share and
        // the time left use the form's TotalBytes.
        main.TransferSize = 5000;
        TSendForm form(main);
        QCOMPARE(form.objectName(), "SendForm");
        QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(form.ElapsedSeconds, 1);
        QCOMPARE(form.TotalBytes, 1);
        QVERIFY(form.Timer1->isActive());
        QCOMPARE(form.Timer1->interval(), 1000);
        // Each timer tick adds one second.
        form.Timer1Timer();
        QCOMPARE(form.ElapsedSeconds, 2);

        form.TotalBytes = 4000;
        form.BytesDone = 1000;
        // At 2 s elapsed, 1000 bytes give 500 per second; 1000 of 4000 is 25%; the 3000 left take
        // 6 s.
        form.SetLabels();
        QCOMPARE(form.ProgLb->text(), "1000 bytes of 5000 transferred");
        QCOMPARE(form.BytesPerSecond, 500);
        QCOMPARE(form.Label1->text(), "25%");
        QCOMPARE(form.TimeLabel->text(), "00:00:06");
        // Without a rate the time left stays as it was.
        form.BytesDone = 0;
        form.SetLabels();
        QCOMPARE(form.TimeLabel->text(), "00:00:06");

        // Cancel, by the button or Esc, asks the main window to stop; the
        // window stays until the transfer code ends it.
        for (const bool byKey : {false, true}) {
            // The flag is reset on each pass, so the Esc pass proves on its own that the key sets
            // it.
            main.TransferAborted = false;
            // The labels are filled again before each cancel, so the check that they come out
            // empty is meaningful.
            form.SetLabels();
            form.show();
            if (byKey)
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                form.Button1->click();
            QVERIFY(main.TransferAborted);
            QVERIFY(form.isVisible());
            QCOMPARE(form.ProgLb->text(), "Aborting transfer....please wait");
            QCOMPARE(form.TranLabel->text() + form.TimeLabel->text() + form.Label1->text(), QString());
        }
    }

    // However long the names, the window keeps its size: they are cut in
    // the middle, and shown whole as plain text in their tooltips.
    void longNamesKeepTheWindowsSize() {
        TFormMain main;
        TSendForm shortNames(main);
        shortNames.RemLabel->setText("/www/index.html");
        shortNames.show();
        TSendForm longNames(main);
        // A 10000-character name: its full text is kept, while the text shown is cut in the
        // middle.
        const QString name = "/www/" + QString(10000, 'n') + ".html";
        longNames.RemLabel->setText(name);
        longNames.LocLabel->setText("/home/ann/" + QString(244, 'l') + ".html");
        longNames.show();
        QVERIFY(QTest::qWaitForWindowExposed(&longNames));
        QCOMPARE(longNames.size(), shortNames.size());
        // The window stays the width of the one with short names.
        QVERIFY(longNames.width() < 500);
        QCOMPARE(longNames.RemLabel->text(), name);
        const QString shown = longNames.RemLabel->shownText();
        QVERIFY(shown.startsWith("/www/n") && shown.endsWith("n.html") && shown.contains(QChar(0x2026)));
        QVERIFY(longNames.LocLabel->shownText().contains(QChar(0x2026)));
        QCOMPARE(shortNames.RemLabel->shownText(), "/www/index.html");
    }

    // The bar takes sizes beyond its int range by scaling them down.
    void bar_data() {
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<double>("filled");
        QTest::newRow("small") << 1000LL << 250LL << 0.25;
        QTest::newRow("6 GB") << 6000000000LL << 4500000000LL << 0.75;
        QTest::newRow("largest") << LLONG_MAX << LLONG_MAX / 2 << 0.5;
        // A position past the maximum shows a full bar.
        QTest::newRow("position past the end") << 1000LL << 5000LL << 1.0;
    }
    void bar() {
        QFETCH(qint64, maximum);
        QFETCH(qint64, position);
        QFETCH(double, filled);
        TFormMain main;
        TSendForm form(main);
        form.SetBarMaximum(maximum);
        form.SetBarPosition(position);
        QVERIFY(form.ProgBar1->maximum() > 0);
        QCOMPARE(form.ProgBar1->minimum(), 0);
        // The tolerance allows for the precision lost when large sizes are scaled into the bar's
        // int range.
        QVERIFY(qAbs(double(form.ProgBar1->value()) / form.ProgBar1->maximum() - filled) < 1e-6);
    }
};

OLV_TEST_MAIN(TestProgress)
#include "tst_progress.moc"
