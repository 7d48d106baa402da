#include "platform/Icons.h"
#include "tests/support/Suites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

namespace {

int paints = 0;

// Uneven on purpose, so that a picture scaled from another size differs.
void drawPicture(QPainter& p) {
    ++paints;
    p.fillRect(QRectF(0, 0, 16, 16), Qt::white);
    p.setPen(QPen(Qt::darkBlue, 1.5));
    p.drawLine(QPointF(1, 3), QPointF(14, 12));
    p.fillRect(QRectF(9, 1, 5, 4), Qt::red);
}

const platform::DrawnPicture kDrawn[] = {{"olv-drawn", drawPicture}};

// A picture of the size named by its file, each size in colours of its own.
void writeThemePicture(const QString& path, int size, QColor colour) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, size, size / 2), colour);
    p.fillRect(QRect(size / 4, size / 2, size / 2, size / 2), colour.darker(200));
    p.end();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(image.save(path));
}

} // namespace

class TestIcons : public QObject {
    Q_OBJECT
    QTemporaryDir themes_;

private slots:
    // A theme of its own: "olv-full" at 16, 22 and 32 pixels, "olv-gap" at
    // 16 and 32 only, so that a 22-pixel request gets another size.
    void initTestCase() {
        const QString root = themes_.filePath("olvtest");
        QVERIFY(QDir().mkpath(root));
        QFile index(root + "/index.theme");
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=olvtest\nDirectories=16x16/actions,22x22/actions,32x32/actions\n");
        for (int size : {16, 22, 32})
            index.write(QString("[%1x%1/actions]\nSize=%1\nType=Fixed\n").arg(size).toUtf8());
        index.close();
        writeThemePicture(root + "/16x16/actions/olv-full.png", 16, Qt::green);
        writeThemePicture(root + "/22x22/actions/olv-full.png", 22, Qt::magenta);
        writeThemePicture(root + "/32x32/actions/olv-full.png", 32, Qt::cyan);
        writeThemePicture(root + "/16x16/actions/olv-gap.png", 16, Qt::yellow);
        writeThemePicture(root + "/32x32/actions/olv-gap.png", 32, Qt::blue);
        QIcon::setThemeSearchPaths({themes_.path()});
        QIcon::setThemeName("olvtest");
    }

    // Whatever size and look is asked for, a command picture by name shows
    // what the icon made of all its sizes shows.
    void showsWhatTheIconOfAllSizesShows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QIcon>("picture");
        QIcon drawn;
        for (int size : {16, 22, 24, 32}) {
            QPixmap pm(size, size);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(size / 16.0, size / 16.0);
            drawPicture(p);
            p.end();
            drawn.addPixmap(pm);
        }
        QTest::newRow("drawn") << "olv-drawn" << drawn;
        QTest::newRow("theme, every size") << "olv-full" << QIcon::fromTheme("olv-full");
        QTest::newRow("theme, sizes missing") << "olv-gap" << QIcon::fromTheme("olv-gap");
    }
    void showsWhatTheIconOfAllSizesShows() {
        QFETCH(QString, name);
        QFETCH(QIcon, picture);
        const QIcon reference = platform::commandIcon(picture);
        QVERIFY(!reference.isNull());
        for (int size : {16, 22, 24, 32, 12, 20, 28, 40}) {
            // Each size first asked of a fresh icon, then of one that has
            // made other sizes already.
            const QIcon fresh = platform::commandIcon(name, kDrawn);
            const QIcon used = platform::commandIcon(name, kDrawn);
            used.pixmap(16);
            used.pixmap(32, QIcon::Disabled);
            for (QIcon::Mode mode : {QIcon::Disabled, QIcon::Normal, QIcon::Active, QIcon::Selected}) {
                const QImage expected = reference.pixmap(QSize(size, size), 1.0, mode).toImage();
                QVERIFY(!expected.isNull());
                for (const QIcon* icon : {&fresh, &used}) {
                    const QImage shown = icon->pixmap(QSize(size, size), 1.0, mode).toImage();
                    QVERIFY2(shown.convertToFormat(expected.format()) == expected,
                             qPrintable(QString("%1 px, mode %2").arg(size).arg(int(mode))));
                }
            }
        }
        const QIcon icon = platform::commandIcon(name, kDrawn);
        QCOMPARE(icon.availableSizes(), reference.availableSizes());
        QCOMPARE(icon.actualSize(QSize(20, 20)), reference.actualSize(QSize(20, 20)));
    }

    // Nothing is drawn until a size is shown, and then that size alone.
    void drawsOnlyTheSizeShown() {
        paints = 0;
        const QIcon icon = platform::commandIcon("olv-drawn", kDrawn);
        QVERIFY(!icon.isNull());
        QCOMPARE(paints, 0);
        icon.pixmap(16);
        icon.pixmap(16, QIcon::Disabled);
        const QIcon copy = icon;
        copy.pixmap(16, QIcon::Active);
        QCOMPARE(paints, 1);
    }

    void unknownNameIsNull() {
        const QIcon icon = platform::commandIcon("olv-no-such-picture", kDrawn);
        QVERIFY(icon.isNull());
        QVERIFY(icon.pixmap(16).isNull());
    }

    // The icon ground: its corners stay clear, its rim is the edge colour
    // and its inside runs from the top colour down to the bottom one.
    void roundedTile() {
        const QImage tile = platform::roundedTile(32, Qt::white, Qt::black, Qt::red).toImage();
        QCOMPARE(tile.size(), QSize(32, 32));
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
            QCOMPARE(tile.pixelColor(corner).alpha(), 0);
        for (const QPoint rim : {QPoint(16, 0), QPoint(0, 16), QPoint(31, 16), QPoint(16, 31)})
            QCOMPARE(tile.pixelColor(rim), QColor(Qt::red));
        const QColor high = tile.pixelColor(16, 2), low = tile.pixelColor(16, 29);
        QCOMPARE(high.alpha(), 255);
        QCOMPARE(low.alpha(), 255);
        QVERIFY(high.lightness() > 220 && low.lightness() < 35);
    }
};

OLV_TEST_MAIN(TestIcons)
#include "tst_icons.moc"
