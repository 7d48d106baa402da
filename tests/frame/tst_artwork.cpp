#include "frame/Artwork.h"
#include "tests/support/Suites.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QTest>

class TestArtwork : public QObject {
    Q_OBJECT
private slots:
    // The fitted size is the one that trying every size from the largest
    // down finds, for texts of many widths, boxes that leave room and boxes
    // that fit nothing, whatever was fitted before.
    void fittedFontIsTheLargestThatFits() {
        const QString texts[] = {"Quillomatic", "<html>", "Q", "W", "iiiiiiiiii", "WWWWWW", "Mail & FTP tools"};
        const qreal widths[] = {4, 20, 51, 100.75, 161, 259, 400, 1000};
        const int maxima[] = {5, 12, 24, 33, 41, 96, 150};
        for (const QString& text : texts) {
            for (const qreal width : widths) {
                for (const int maxPixels : maxima) {
                    const QFont fitted = artwork::fittedFont(text, QRectF(0, 0, width, 40), maxPixels);
                    QFont probe = fitted;
                    int expected = std::max(maxPixels, 7);
                    for (; expected > 7; --expected) {
                        probe.setPixelSize(expected);
                        if (QFontMetricsF(probe).horizontalAdvance(text) <= width)
                            break;
                    }
                    const QByteArray what =
                        QStringLiteral("%1 in %2 up to %3").arg(text).arg(width).arg(maxPixels).toUtf8();
                    QVERIFY2(fitted.bold(), what.constData());
                    QVERIFY2(fitted.pixelSize() == expected, what.constData());
                }
            }
        }
    }

    // The banner the splash shows is the one drawn when the program was
    // built, pixel for pixel the picture the code draws now.
    void splashShowsTheBuiltBanner() {
        const QImage built = artwork::splashPicture().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!built.isNull());
        QCOMPARE(built, artwork::splashBanner().toImage().convertToFormat(QImage::Format_RGB32));
    }
};

OLV_TEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
