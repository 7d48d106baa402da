#include "platform/Jpeg.h"
#include "tests/support/Suites.h"

#include <QFile>
#include <QTest>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

using platform::decodeJpeg;

namespace {

// Compresses width x height pixels of components samples each (1 grey,
// 3 RGB, 4 CMYK) with libjpeg, at full quality; colour at half resolution
// unless fullColour.
QByteArray compress(int width, int height, int components, const QByteArray& pixels,
                    bool progressive = false, bool fullColour = false) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    if (fullColour)
        cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* row = reinterpret_cast<JSAMPROW>(
            const_cast<char*>(pixels.constData()) + cinfo.next_scanline * JDIMENSION(width * components));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray result(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return result;
}

// 16 x 8: the left half red, the right half blue.
QByteArray redBlue() {
    QByteArray pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.append(x < 8 ? QByteArray("\xff\x00\x00", 3) : QByteArray("\x00\x00\xff", 3));
    return compress(16, 8, 3, pixels);
}

bool near(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) < 16 && qAbs(qGreen(a) - qGreen(b)) < 16 && qAbs(qBlue(a) - qBlue(b)) < 16;
}

// The frame header's height and width, found after its SOF0 or SOF2 marker.
QByteArray withSize(QByteArray jpeg, quint16 width, quint16 height) {
    qsizetype sof = jpeg.indexOf("\xff\xc0");
    if (sof < 0)
        sof = jpeg.indexOf("\xff\xc2");
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xff);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xff);
    return jpeg;
}

// The file with its scans, from the first one to the end marker, written
// times times over: each pass goes over every coefficient again.
QByteArray withScansRepeated(const QByteArray& jpeg, int times) {
    const qsizetype first = jpeg.indexOf("\xff\xda");
    const QByteArray scans = jpeg.mid(first, jpeg.size() - 2 - first);
    return jpeg.left(first) + scans.repeated(times) + "\xff\xd9";
}

// Small progressive images: CMYK in 18 scans, colour in 10, grey in 6.
QByteArray progressiveImage(int components, bool fullColour = false) {
    return compress(8, 8, components, QByteArray(8 * 8 * components, '\x40'), true, fullColour);
}

// The file with bytes of zeros added to its first scan's data: as much
// data as a picture of the size it claims would have, at a bit a block.
QByteArray withScanData(const QByteArray& jpeg, qsizetype bytes) {
    const qsizetype sos = jpeg.indexOf("\xff\xda");
    const qsizetype data = sos + 2 + ((uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]));
    return jpeg.left(data) + QByteArray(bytes, '\0') + jpeg.mid(data);
}

QString corpusFile(const char* name) {
    return qEnvironmentVariable("OLV_SOURCE_DIR") + "/fuzz/corpus/jpeg/" + name;
}

} // namespace

class TestJpeg : public QObject {
    Q_OBJECT

private slots:
    void decodesColourGreyAndCmyk() {
        QImage image;
        QString error;
        QVERIFY2(decodeJpeg(redBlue(), image, &error), qPrintable(error));
        QCOMPARE(image.size(), QSize(16, 8));
        QVERIFY(near(image.pixel(1, 1), qRgb(255, 0, 0)));
        QVERIFY(near(image.pixel(14, 6), qRgb(0, 0, 255)));

        QVERIFY(decodeJpeg(compress(4, 2, 1, QByteArray(8, '\x80')), image, &error));
        QCOMPARE(image.format(), QImage::Format_Grayscale8);
        QCOMPARE(image.size(), QSize(4, 2));
        QVERIFY(near(image.pixel(3, 1), qRgb(128, 128, 128)));

        // libjpeg marks CMYK as Adobe's, which stores the inks inverted:
        // full magenta with no other ink is 255, 0, 255, 255.
        QByteArray magenta;
        for (int i = 0; i < 8 * 8; ++i)
            magenta.append("\xff\x00\xff\xff", 4);
        QVERIFY(decodeJpeg(compress(8, 8, 4, magenta), image, &error));
        QVERIFY(near(image.pixel(4, 4), qRgb(255, 0, 255)));
    }

    void damagedDataIsAnError_data() {
        QTest::addColumn<QByteArray>("data");
        const QByteArray good = redBlue();
        QTest::newRow("truncated image data") << good.left(good.size() - 40);
        QTest::newRow("truncated header") << good.left(30);
        QTest::newRow("not a JPEG") << QByteArray("GIF89a\x01\x00\x01\x00");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("zero width") << withSize(good, 0, 8);
    }
    void damagedDataIsAnError() {
        QFETCH(QByteArray, data);
        QImage image(1, 1, QImage::Format_RGB32);
        QString error;
        QVERIFY(!decodeJpeg(data, image, &error));
        QVERIFY(error.startsWith("The JPEG image is damaged or incomplete"));
        QCOMPARE(image.size(), QSize(1, 1)); // left as it was
    }

    void hugeImagesAreRefusedFromTheHeader() {
        QImage image;
        QString error;
        QVERIFY(!decodeJpeg(withSize(redBlue(), 60000, 60000), image, &error));
        QCOMPARE(error, QString("The JPEG image is too large: 60000 x 60000 pixels (at most 100 million pixels)."));
        QVERIFY(!decodeJpeg(withSize(redBlue(), 20000, 5001), image, &error));
        QVERIFY(error.contains("too large"));
    }

    // A preview decodes at the smallest eighth that still covers the image
    // clipped to the box, and tells the image's own size.
    void previewDecodesReduced_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<QSize>("size");
        const QByteArray small = redBlue();
        QTest::newRow("fits: whole") << small << QSize(428, 342) << QSize(16, 8) << QSize(16, 8);
        QTest::newRow("large: an eighth") << withSize(small, 8000, 6000) << QSize(428, 342)
                                          << QSize(1000, 750) << QSize(8000, 6000);
        QTest::newRow("the scale rounds up") << withSize(small, 2400, 1600) << QSize(428, 342)
                                             << QSize(600, 400) << QSize(2400, 1600);
        QTest::newRow("short side fits: whole") << withSize(small, 4000, 300) << QSize(428, 342)
                                                << QSize(4000, 300) << QSize(4000, 300);
        QTest::newRow("progressive") << withScanData(withSize(progressiveImage(3), 3424, 2736), 30000)
                                     << QSize(428, 342) << QSize(428, 342) << QSize(3424, 2736);
    }
    void previewDecodesReduced() {
        QFETCH(QByteArray, data);
        QFETCH(QSize, box);
        QFETCH(QSize, decoded);
        QFETCH(QSize, size);
        QImage image;
        QSize got;
        QString error;
        QVERIFY2(platform::decodeJpegPreview(data, box, image, got, &error), qPrintable(error));
        QCOMPARE(image.size(), decoded);
        QCOMPARE(got, size);
    }

    // A file of a few kilobytes may claim a huge progressive picture, whose
    // coefficients are kept whole even for a reduced decoding (hundreds of
    // megabytes), and repeat its scans, each a pass over all of them (a
    // second or more): it cannot hold a bit for each block, and is refused
    // from its header, nothing allocated. So is a file that ends early.
    void claimsWithoutTheirDataAreRefused_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error");
        const QString tooLittle = "The JPEG image is damaged or incomplete: its file holds too little data for %1.";
        for (const char* name : {"progressive_grey_10000x10000_96_scans", "progressive_cmyk_10000x10000"}) {
            QFile file(corpusFile(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::newRow(name) << file.readAll() << tooLittle.arg("10000 x 10000 pixels");
        }
        const QByteArray claim = withSize(progressiveImage(1), 10000, 10000);
        QTest::newRow("a bit short of a bit a block") << withScanData(claim, 195000)
                                                     << tooLittle.arg("10000 x 10000 pixels");
        const QByteArray good = redBlue();
        QTest::newRow("no end marker") << good.left(good.size() - 2)
                                       << "The JPEG image is damaged or incomplete: the file ends before its end marker.";
    }
    void claimsWithoutTheirDataAreRefused() {
        QFETCH(QByteArray, data);
        QFETCH(QString, error);
        QImage image;
        QSize size;
        QString got;
        QVERIFY(!platform::decodeJpegPreview(data, QSize(428, 342), image, size, &got));
        QCOMPARE(got, error);
    }

    // Files that hold data enough, but ask too much all the same: more scans
    // than encoders write, more passes over the coefficients than a preview
    // may take, more memory than the file's size allows.
    void progressiveWorkIsBounded() {
        QImage image;
        QSize size;
        QString error;
        QVERIFY(!decodeJpeg(withScansRepeated(progressiveImage(3), 11), image, &error));
        QCOMPARE(error, QString("The JPEG image is damaged or incomplete: more than 100 scans."));
        QVERIFY2(decodeJpeg(withScansRepeated(progressiveImage(3), 10), image, &error), qPrintable(error));
        QCOMPARE(image.size(), QSize(8, 8));

        // 100 million grey pixels in 96 scans.
        const QByteArray repeated =
            withScansRepeated(withScanData(withSize(progressiveImage(1), 10000, 10000), 200000), 16);
        QVERIFY(!platform::decodeJpegPreview(repeated, QSize(428, 342), image, size, &error));
        QCOMPARE(error, QString("The JPEG image asks too much work to show: 10000 x 10000 pixels in 26 scans or more."));

        // 50 million pixels in full colour ask 300 MB, more than a file of
        // under 4 MB is allowed.
        const QByteArray fullColour = withScanData(withSize(progressiveImage(3, true), 8660, 5774), 300000);
        QVERIFY(!platform::decodeJpegPreview(fullColour, QSize(428, 342), image, size, &error));
        QCOMPARE(error, QString("There is not enough memory for the 8660 x 5774 pixel JPEG image."));
    }

    // Progressive photographs up to 50 million pixels still preview: the
    // limits follow what the picture asks of the decoder, and the memory
    // one also the size of the file, which a real photograph fills.
    void photographsPreview_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("100 million grey pixels in six scans")
            << withScanData(withSize(progressiveImage(1), 10000, 10000), 200000);
        QTest::newRow("50 million pixels, colour at half resolution")
            << withScanData(withSize(progressiveImage(3), 8660, 5774), 150000);
        QTest::newRow("50 million pixels in full colour, a photograph's file")
            << withScanData(withSize(progressiveImage(3, true), 8660, 5774), 8 << 20);
    }
    void photographsPreview() {
        QFETCH(QByteArray, data);
        QImage image;
        QSize size;
        QString error;
        QVERIFY2(platform::decodeJpegPreview(data, QSize(428, 342), image, size, &error), qPrintable(error));
        QVERIFY(image.width() >= 428 && image.height() >= 342);
    }

    void loadingAMissingFileIsAnError() {
        QImage image;
        QString error;
        QVERIFY(!platform::loadJpegFile("/nonexistent/picture.jpg", image, &error));
        QVERIFY(error.contains("picture.jpg"));
    }
};

OLV_TEST_GUILESS_MAIN(TestJpeg)
#include "tst_jpeg.moc"
