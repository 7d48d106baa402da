#include "frame/ImageForm.h"
#include "platform/Registry.h"
#include "platform/ShellFolderTree.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/StatusPanels.h"
#include "platform/ElidedLabel.h"
#include "tests/support/Suites.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include "tests/support/Files.h"
#include "tests/support/Sanitizer.h"

using imagepicker::OkInput;
using imagepicker::Results;
using testsupport::ScriptedUi;

Q_DECLARE_METATYPE(Results)
Q_DECLARE_METATYPE(OkInput)

using testsupport::readFile;
using testsupport::writeFile;

namespace {

const QString kSettingsKey = QStringLiteral("\\Software\\Olvendra\\Quillomatic\\Settings");
const QString kFileError = QStringLiteral(
    "The file trying to load is either an invalid image file, or no longer exists");

// A 1 by 1 GIF; Qt reads GIF but cannot write it.
const QByteArray kGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

void writePicture(const QString& path, QSize size, const char* format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY2(picture.save(path, format), qPrintable(path));
}

QString lastImage()
{
    platform::Registry registry;
    return registry.openKey(kSettingsKey, false) ? registry.readString(QStringLiteral("LastImage"))
                                                 : QString();
}

void setLastImage(const QString& path)
{
    platform::Registry registry;
    QVERIFY(registry.openKey(kSettingsKey, true));
    QVERIFY(registry.writeString(QStringLiteral("LastImage"), path));
}

} // namespace

class TestImageForm : public QObject {
    Q_OBJECT

private:
    QTemporaryDir config_;
    QTemporaryDir pictures_;
    QString pic(const QString& name) const { return pictures_.filePath(name); }

    template <class T>
    static T* control(TImageForm& form, const char* name)
    {
        T* widget = form.findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    static QString text(TImageForm& form, const char* box)
    {
        return control<QLineEdit>(form, box)->text();
    }
    static QRect preview(TImageForm& form) { return control<QLabel>(form, "Image1")->geometry(); }

    // Clicks the file in the shown form's list, once the list shows it.
    static void clickFile(TImageForm& form, const QString& name)
    {
        auto* list = control<QListView>(form, "File1");
        QModelIndex entry;
        QTRY_VERIFY((entry = list->model()
                                 ->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole, name, 1,
                                         Qt::MatchExactly)
                                 .value(0))
                        .isValid());
        list->scrollTo(entry);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    }

    // Runs the picker as a caller does, through the Ui; act works the shown
    // form. message, when given, is expected while the form shows.
    // Enter in the name box as the user presses it there: the box has the
    // focus, so the key goes to OK whichever button had the focus before.
    static void enterInName(TImageForm& form)
    {
        auto* name = control<QLineEdit>(form, "Editname");
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_Return);
    }

    static void pick(ScriptedUi& ui, TImageForm& form, std::function<void(TImageForm&)> act,
                     const QString& message = QString())
    {
        ui.expectDialog(
            [&form, act](QDialog& dialog) {
                [&] { QCOMPARE(&dialog, static_cast<QDialog*>(&form)); }();
                dialog.show();
                act(form);
                // OK pressed while the picture came takes effect once it
                // is there.
                [&] { QTRY_VERIFY(!form.pictureComing()); }();
                return dialog.result();
            },
            QStringLiteral("Image Preview"));
        if (!message.isEmpty())
            ui.expectMessage(platform::Ui::Ok, message);
        platform::Ui::instance().execDialog(form);
        QVERIFY(form.isHidden());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(config_.isValid() && pictures_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        writePicture(pic("small.bmp"), {100, 50}, "BMP");
        writePicture(pic("wide.jpg"), {1000, 300}, "JPG");
        writePicture(pic("large.jpg"), {3000, 2000}, "JPG");
        writePicture(pic("icon.ico"), {32, 32}, "ICO");
        writeFile(pic("dot.gif"), kGif);
        writeFile(pic("notes.txt"), "not a picture");
        writeFile(pic("SHOUT.GIF"), kGif);
        QVERIFY(QDir(pictures_.path()).mkdir(QStringLiteral("sub")));
    }

    void init() { QVERIFY(QDir(config_.path()).removeRecursively() && QDir().mkpath(config_.path())); }

    void geometry_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("fits, centred") << QSize(100, 50) << QRect(164, 146, 100, 50);
        QTest::newRow("odd sizes round down") << QSize(101, 51) << QRect(164, 146, 101, 51);
        QTest::newRow("exactly the panel") << QSize(428, 342) << QRect(0, 0, 428, 342);
        QTest::newRow("too wide") << QSize(1000, 300) << QRect(0, 107, 428, 128);
        QTest::newRow("one pixel too wide") << QSize(429, 100) << QRect(0, 122, 428, 99);
        QTest::newRow("too tall") << QSize(300, 684) << QRect(139, 0, 150, 342);
        QTest::newRow("too large, width limits") << QSize(856, 600) << QRect(0, 21, 428, 300);
        QTest::newRow("too large, height limits") << QSize(500, 684) << QRect(89, 0, 250, 342);
        QTest::newRow("a hairline stays visible") << QSize(10000, 1) << QRect(0, 171, 428, 1);
        QTest::newRow("empty") << QSize(0, 0) << QRect();
    }
    void geometry()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, shown);
        const QRect got = imagepicker::previewGeometry(picture);
        QCOMPARE(got, shown);
        if (!got.isEmpty())
            QVERIFY(QRect(QPoint(0, 0), imagepicker::kPanelSize).contains(got));
    }

    void results_data()
    {
        QTest::addColumn<Results>("before");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<OkInput>("input");
        QTest::addColumn<Results>("after");
        const Results earlier{"x.gif", "/p/x.gif", "20", "10"};
        QTest::newRow("OK in a project")
            << Results{} << true << OkInput{"/site/art", "logo.gif", "100", "50", true}
            << Results{"images/logo.gif", "/site/art/logo.gif", "50", "100"};
        QTest::newRow("OK without a project, sizes as typed")
            << earlier << true << OkInput{"/site/art", "logo.gif", "1O0", "", false}
            << Results{"logo.gif", "/site/art/logo.gif", "", "1O0"};
        QTest::newRow("OK in the root folder")
            << Results{} << true << OkInput{"/", "a.bmp", "1", "2", false}
            << Results{"a.bmp", "/a.bmp", "2", "1"};
        QTest::newRow("OK with an empty name counts as Cancel")
            << earlier << true << OkInput{"/site/art", "", "7", "8", true}
            << Results{"", "", "20", "10"};
        QTest::newRow("Cancel keeps the sizes of the last OK")
            << earlier << false << OkInput{} << Results{"", "", "20", "10"};
    }
    void results()
    {
        QFETCH(Results, before);
        QFETCH(bool, ok);
        QFETCH(OkInput, input);
        QFETCH(Results, after);
        const Results got =
            ok ? imagepicker::afterOk(before, input) : imagepicker::afterCancel(before);
        QCOMPARE(got.ref, after.ref);
        QCOMPARE(got.path, after.path);
        QCOMPARE(got.height, after.height);
        QCOMPARE(got.width, after.width);
    }

    // Each kind of picture loads through its decoder and fills the boxes.
    void loadsEachKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("bitmap") << "small.bmp" << QSize(100, 50) << QRect(164, 146, 100, 50);
        QTest::newRow("jpeg, scaled") << "wide.jpg" << QSize(1000, 300) << QRect(0, 107, 428, 128);
        // Decoded at a quarter of its size; the boxes still tell its own.
        QTest::newRow("jpeg, decoded reduced") << "large.jpg" << QSize(3000, 2000) << QRect(0, 29, 428, 285);
        QTest::newRow("icon") << "icon.ico" << QSize(32, 32) << QRect(198, 155, 32, 32);
        QTest::newRow("gif") << "dot.gif" << QSize(1, 1) << QRect(214, 171, 1, 1);
        QTest::newRow("upper-case extension") << "SHOUT.GIF" << QSize(1, 1) << QRect(214, 171, 1, 1);
    }
    void loadsEachKind()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QRect, shown);
        ScriptedUi ui;
        TImageForm form;
        form.LoadImageA(pic(name));
        QCOMPARE(text(form, "Editname"), name);
        QCOMPARE(text(form, "Editwidth"), QString::number(size.width()));
        QCOMPARE(text(form, "Editheight"), QString::number(size.height()));
        QCOMPARE(preview(form), shown);
        QTRY_COMPARE(control<QLabel>(form, "Image1")->pixmap().size(), shown.size());
        QCOMPARE(control<QLabel>(form, "Stat1Path")->text(), "File Path: " + pic(name));
        QCOMPARE(control<QLabel>(form, "Stat1Size")->text(),
                 QStringLiteral("File Size: %1 bytes").arg(QFileInfo(pic(name)).size()));
        QVERIFY(!QApplication::overrideCursor());
    }

    // The status line shows the path and the size side by side, each
    // readable at the usual font and at a large one: the size whole, a long
    // path cut in its middle and whole in its tooltip.
    void statusPanels_data()
    {
        QTest::addColumn<bool>("large"); // font
        QTest::newRow("usual font") << false;
        QTest::newRow("large font") << true;
    }
    void statusPanels()
    {
        QFETCH(bool, large);
        const testsupport::LargeFont font(large);
        QTemporaryDir dir;
        const QString folder = dir.filePath("a long folder name/another long folder name/and one more");
        QVERIFY(QDir().mkpath(folder));
        const QString name = QStringLiteral("the picture with a long name.bmp");
        QVERIFY(QFile::copy(pic("small.bmp"), folder + "/" + name));

        ScriptedUi ui;
        TImageForm form;
        form.SelectFolder(folder);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        clickFile(form, name);
        QTRY_VERIFY(!form.pictureComing());
        QApplication::processEvents();
        const QString problem =
            testsupport::statusPanelsProblem(*control<QStatusBar>(form, "Stat1"), {"Stat1Path", "Stat1Size"});
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const auto* path = control<platform::ElidedLabel>(form, "Stat1Path");
        QCOMPARE(path->text(), "File Path: " + folder + "/" + name);
        QVERIFY(path->shownText() != path->text());
    }

    // The name box shows a usual name whole and a long one elided in the
    // middle, both ends in view; the text itself stays whole.
    void nameBoxShowsTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("large"); // font
        QTest::addColumn<bool>("whole");
        QTest::newRow("usual") << "i100x50.gif" << false << true;
        QTest::newRow("usual, large font") << "i100x50.gif" << true << true;
        QTest::newRow("a name of 18, large font") << "spring-banner1.gif" << true << true;
        QTest::newRow("long") << "a-rather-long-picture-name-for-the-site-banner.gif" << false << false;
    }
    void nameBoxShowsTheName()
    {
        QFETCH(QString, name);
        QFETCH(bool, large);
        QFETCH(bool, whole);
        const testsupport::LargeFont font(large);
        QTemporaryDir dir;
        writeFile(dir.filePath(name), kGif);
        ScriptedUi ui;
        TImageForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.LoadImageA(dir.filePath(name));
        auto* box = control<TNameBox>(form, "Editname");
        QCOMPARE(box->text(), name);
        const QString shown = box->shownText();
        QVERIFY(box->fontMetrics().horizontalAdvance(shown) < box->contentsRect().width());
        if (whole) {
            QCOMPARE(shown, name);
        } else {
            QVERIFY2(shown.contains(QChar(0x2026)) && shown.startsWith(name.left(3))
                         && shown.endsWith(name.right(4)),
                     qPrintable(shown));
            // Being edited, it shows the text itself.
            box->setFocus();
            QCOMPARE(box->shownText(), name);
        }
    }

    // The Width and Height boxes show a side of five digits whole: with the
    // caret at its end, the box has not scrolled its first digit away.
    void sideBoxesShowFiveDigits_data()
    {
        QTest::addColumn<bool>("large"); // font
        QTest::newRow("usual font") << false;
        QTest::newRow("large font") << true;
    }
    void sideBoxesShowFiveDigits()
    {
        QFETCH(bool, large);
        const testsupport::LargeFont font(large);
        ScriptedUi ui;
        TImageForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const char* name : {"Editwidth", "Editheight"}) {
            auto* box = control<QLineEdit>(form, name);
            const auto caretAt = [box](int position) {
                box->setCursorPosition(position);
                box->repaint(); // the box scrolls as it paints
                return box->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
            };
            box->setText(QStringLiteral("12345"));
            const qreal start = caretAt(0).center().x();
            const QRectF end = caretAt(5);
            // Neither digit scrolled out at the start nor past the end.
            QVERIFY2(end.center().x() - start >= box->fontMetrics().horizontalAdvance(QStringLiteral("12345")) - 1, name);
            QVERIFY2(end.center().x() < box->width(), name);
        }
    }

    // A file that is gone or not a picture gives the message, never a crash;
    // the boxes keep the last picture's values and the cursor is restored.
    void brokenFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("previewEmptied");
        QFile jpeg(pic("wide.jpg"));
        QVERIFY(jpeg.open(QIODevice::ReadOnly));
        const QByteArray whole = jpeg.readAll();
        QTest::newRow("missing") << "gone.gif" << QByteArray() << false;
        QTest::newRow("text named .gif") << "fake.gif" << QByteArray("GIF? no, text") << true;
        QTest::newRow("truncated jpeg") << "cut.jpg" << whole.left(whole.size() / 2) << true;
        QTest::newRow("jpeg header only") << "head.jpg" << whole.left(20) << true;
        QTest::newRow("empty bitmap") << "empty.bmp" << QByteArray("") << true;
        QTest::newRow("unknown kind") << "picture.png" << QByteArray("\x89PNG") << true;
    }
    void brokenFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, previewEmptied);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (name != QLatin1String("gone.gif"))
            writeFile(path, bytes);

        ScriptedUi ui;
        TImageForm form;
        form.LoadImageA(pic("small.bmp"));
        ui.expectMessage(platform::Ui::Ok, kFileError);
        form.LoadImageA(path);
        // At once from the header, else once the decoding has failed.
        QTRY_VERIFY(ui.allAnswered());
        QCOMPARE(ui.asked().last().caption, QStringLiteral("File Error"));
        QCOMPARE(ui.asked().last().icon, platform::Ui::Icon::Warning);
        QCOMPARE(text(form, "Editname"), QStringLiteral("small.bmp"));
        QCOMPARE(text(form, "Editwidth"), QStringLiteral("100"));
        QCOMPARE(preview(form).isEmpty(), previewEmptied);
        QVERIFY(!QApplication::overrideCursor());
    }

    // However long a picture takes to decode, the window does not wait for
    // it: a click in the list returns with the picture's name and size from
    // its header in the boxes, and the picture follows, decoded on another
    // thread. A file of a few kilobytes that claims 100 million pixels is
    // refused before the hundreds of megabytes its decoding would ask for.
    void picturesComeWithoutHoldingTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size"); // from the header
        QTest::addColumn<bool>("shown");
        QTest::newRow("photograph") << "photo.jpg" << QSize(3000, 2000) << true;
        QTest::newRow("progressive photograph") << "progressive.jpg" << QSize(3000, 2000) << true;
        QTest::newRow("bitmap") << "small.bmp" << QSize(100, 50) << true;
        const QString corpus = qEnvironmentVariable("OLV_SOURCE_DIR") + "/fuzz/corpus/jpeg/";
        for (const char* hostile : {"progressive_grey_10000x10000_96_scans", "progressive_cmyk_10000x10000"})
            QTest::newRow(hostile) << corpus + hostile << QSize(10000, 10000) << false;
    }
    void picturesComeWithoutHoldingTheWindow()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(bool, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QFileInfo(name).fileName() + (shown ? "" : ".jpg"));
        if (name == QLatin1String("progressive.jpg")) {
            QImage photo(size, QImage::Format_RGB32);
            photo.fill(Qt::darkCyan);
            QImageWriter writer(path, "jpeg");
            writer.setProgressiveScanWrite(true);
            QVERIFY(writer.write(photo));
        } else {
            QVERIFY(QFile::copy(shown ? pic(name == "photo.jpg" ? "large.jpg" : name) : name, path));
        }

        ScriptedUi ui;
        TImageForm form;
        form.SelectFolder(dir.path());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* list = control<QListView>(form, "File1");
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
        const QModelIndex entry = list->model()->index(0, 0, list->rootIndex());
        auto* image = control<QLabel>(form, "Image1");
        if (!shown)
            ui.expectMessage(platform::Ui::Ok, kFileError);

        const testsupport::PeakMemoryGrowth memory;
        OLV_REQUIRE_INSTALLED(memory.available(), "/proc/self/clear_refs cannot be written");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
        QCOMPARE(text(form, "Editname"), QFileInfo(path).fileName());
        QCOMPARE(text(form, "Editwidth"), QString::number(size.width()));
        QVERIFY(form.pictureComing());
        QVERIFY(image->pixmap().isNull());
        QTRY_VERIFY(!form.pictureComing());
        if (shown) {
            QCOMPARE(image->pixmap().size(), imagepicker::previewGeometry(size).size());
        } else {
            // Refused: the message, and the boxes as they were.
            QVERIFY(ui.allAnswered());
            QCOMPARE(text(form, "Editname"), QString());
            QVERIFY(image->pixmap().isNull());
        }
#if defined(OLV_ADDRESS_SANITIZER)
        // The sanitizer keeps freed blocks resident for a while to catch late
        // uses, so the peak counts the decoder's buffers more than once.
        const qint64 bound = qint64(128) << 20;
#else
        const qint64 bound = qint64(64) << 20;
#endif
        QVERIFY2(memory.bytes() < bound, qPrintable(QString::number(memory.bytes() >> 20) + " MB"));
    }

    // A new form stands at the home folder however it is first reached:
    // asked for its folder, shown, or told of a folder that is not there.
    void opensAtHome_data()
    {
        QTest::addColumn<int>("reach");
        QTest::newRow("asked") << 0;
        QTest::newRow("shown") << 1;
        QTest::newRow("missing folder") << 2;
    }
    void opensAtHome()
    {
        QFETCH(int, reach);
        TImageForm form;
        auto* list = control<QListView>(form, "File1");
        if (reach == 1) {
            form.show();
            QCOMPARE(static_cast<FolderFiles*>(list->model())->filePath(list->rootIndex()), QDir::homePath());
        } else if (reach == 2) {
            form.SelectFolder(pic("no such folder"));
        }
        QCOMPARE(form.SelectedFolder(), QDir::homePath());
    }

    // The list shows the chosen folder's files that match the filter, and a
    // click on one shows it.
    void fileList()
    {
        ScriptedUi ui;
        TImageForm form;
        form.SelectFolder(pictures_.path());
        QCOMPARE(form.SelectedFolder(), pictures_.path());
        auto* list = control<QListView>(form, "File1");
        auto* filter = control<QComboBox>(form, "Filter1");
        const auto listed = [list] {
            QStringList names;
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                names << list->model()->index(row, 0, list->rootIndex()).data().toString();
            names.sort();
            return names;
        };
        const QStringList all{"SHOUT.GIF", "dot.gif", "icon.ico", "large.jpg", "small.bmp", "wide.jpg"};
        QTRY_COMPARE(listed(), all);
        filter->setCurrentIndex(1);
        QCOMPARE(filter->currentText(), QStringLiteral("GIF Files(*.gif)"));
        QTRY_COMPARE(listed(), (QStringList{"SHOUT.GIF", "dot.gif"}));
        filter->setCurrentIndex(2);
        QTRY_COMPARE(listed(), (QStringList{"large.jpg", "wide.jpg"}));
        filter->setCurrentIndex(0);
        QTRY_COMPARE(listed(), all);
        // Back from a sub-folder to its parent: still files only.
        form.SelectFolder(pic("sub"));
        QTRY_COMPARE(listed(), QStringList());
        form.SelectFolder(pictures_.path());
        QTRY_COMPARE(listed(), all);

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The file-system model may still be refreshing the folder once the
        // window shows: wait for the entry rather than read one moment.
        QModelIndex bitmap;
        const auto findBitmap = [&] {
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                if (list->model()->index(row, 0, list->rootIndex()).data().toString() == QLatin1String("small.bmp"))
                    bitmap = list->model()->index(row, 0, list->rootIndex());
            return bitmap.isValid();
        };
        QTRY_VERIFY(findBitmap());
        list->scrollTo(bitmap);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(bitmap).center());
        QCOMPARE(text(form, "Editname"), QStringLiteral("small.bmp"));
        QCOMPARE(preview(form), QRect(164, 146, 100, 50));
    }

    // The arrow keys show the file they move to, as a click does.
    void keysShowTheirFile()
    {
        ScriptedUi ui;
        TImageForm form;
        form.SelectFolder(pictures_.path());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* list = control<QListView>(form, "File1");
        const auto rows = [list] { return list->model()->rowCount(list->rootIndex()); };
        QTRY_COMPARE(rows(), 6);
        const auto name = [list](int row) {
            return list->model()->index(row, 0, list->rootIndex()).data().toString();
        };
        const QModelIndex first = list->model()->index(0, 0, list->rootIndex());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
        QCOMPARE(text(form, "Editname"), name(0));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(text(form, "Editname"), name(1));
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(text(form, "Editname"), name(5));
        QCOMPARE(control<QLabel>(form, "Stat1Path")->text(), "File Path: " + pic(name(5)));
    }

    // The list highlights the file shown, however it came to be shown, and
    // nothing when it does not list that file.
    void listHighlightsTheShownFile()
    {
        ScriptedUi ui;
        TImageForm form;
        form.SelectFolder(pictures_.path());
        auto* list = control<QListView>(form, "File1");
        const auto highlighted = [&] {
            const QModelIndexList selected = list->selectionModel()->selectedIndexes();
            return selected.size() == 1 && selected[0] == list->currentIndex()
                       ? QFileInfo(list->currentIndex().data(QFileSystemModel::FilePathRole).toString()).fileName()
                       : QString();
        };
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 6);
        form.LoadImageA(pic("small.bmp")); // as the last OK brings it back
        QCOMPARE(highlighted(), "small.bmp");

        // From the explorer: another file of the folder.
        ui.expectDialog([&](QDialog& dialog) {
            [&] { QCOMPARE(highlighted(), "icon.ico"); }();
            return dialog.result();
        });
        form.ShowPreview(pic("icon.ico"));
        QVERIFY(ui.allAnswered());

        // A file that the filter hides: nothing highlighted.
        control<QComboBox>(form, "Filter1")->setCurrentIndex(1); // GIF files
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
        form.LoadImageA(pic("small.bmp"));
        QCOMPARE(text(form, "Editname"), "small.bmp");
        QCOMPARE(highlighted(), QString());
        QCOMPARE(list->model()->rowCount(list->rootIndex()), 2);
    }

    // The picker shows in the middle of the screen, give or take the window
    // frame, not of its owner.
    void centredOnTheScreen()
    {
        ScriptedUi ui;
        QWidget owner;
        owner.setGeometry(0, 0, 200, 150);
        owner.show();
        TImageForm form(&owner);
        pick(ui, form, [](TImageForm& f) {
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            const QPoint screenCentre = f.screen()->availableGeometry().center();
            QVERIFY((f.geometry().center() - screenCentre).manhattanLength() <= 12);
        });
    }

    // OK hands on the reference, the path and the sizes and remembers the
    // path; Cancel and the close box clear the reference and the path only.
    void okAndCancel()
    {
        ScriptedUi ui;
        TImageForm form;
        QString project = QStringLiteral("/site/site.qpj");
        form.projectFile = [&project] { return project; };

        testsupport::RecordingHelp help;
        pick(ui, form, [this](TImageForm& f) {
            f.SelectFolder(pictures_.path());
            f.LoadImageA(pic("small.bmp"));
            control<QLineEdit>(f, "Editwidth")->setText(QStringLiteral("120"));
            QTest::mouseClick(control<QPushButton>(f, "ButtonHelp"), Qt::LeftButton);
            QVERIFY(f.isVisible());
            QTest::mouseClick(control<QPushButton>(f, "ButtonOK"), Qt::LeftButton);
        });
        QCOMPARE(help.calls.size(), 1);
        QVERIFY(help.calls[0].startsWith("topic ") && help.calls[0].endsWith(" IDH_imgpreview"));
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(form.ImageRef, QStringLiteral("images/small.bmp"));
        QCOMPARE(form.ImagePath, pic("small.bmp"));
        QCOMPARE(form.ImageWidth, QStringLiteral("120"));
        QCOMPARE(form.ImageHeight, QStringLiteral("50"));
        QCOMPARE(lastImage(), pic("small.bmp"));

        // No project, a typed name; the boxes show the image of the last OK
        // again, whose sizes go with the typed name unchecked.
        project.clear();
        pick(ui, form, [](TImageForm& f) {
            QCOMPARE(text(f, "Editwidth"), QStringLiteral("100"));
            control<QLineEdit>(f, "Editname")->setText(QStringLiteral("dot.gif"));
            enterInName(f);
        });
        QCOMPARE(form.ImageRef, QStringLiteral("dot.gif"));
        QCOMPARE(form.ImagePath, pic("dot.gif"));
        QCOMPARE(form.ImageWidth, QStringLiteral("100"));
        QCOMPARE(lastImage(), pic("dot.gif"));

        for (const char* way : {"ButtonCancel", "Esc", "close box"}) {
            pick(ui, form, [way](TImageForm& f) {
                control<QLineEdit>(f, "Editheight")->setText(QStringLiteral("999"));
                if (qstrcmp(way, "ButtonCancel") == 0)
                    QTest::mouseClick(control<QPushButton>(f, way), Qt::LeftButton);
                else if (qstrcmp(way, "Esc") == 0)
                    QTest::keyClick(&f, Qt::Key_Escape);
                else
                    f.close();
            });
            QVERIFY2(form.ImageRef.isEmpty() && form.ImagePath.isEmpty(), way);
            QCOMPARE(form.ImageWidth, QStringLiteral("100"));
            QCOMPARE(form.ImageHeight, QStringLiteral("50"));
        }

        // An empty name box is no choice: nothing handed on, nothing stored.
        pick(ui, form, [](TImageForm& f) {
            control<QLineEdit>(f, "Editname")->clear();
            QTest::mouseClick(control<QPushButton>(f, "ButtonOK"), Qt::LeftButton);
        });
        QVERIFY(form.ImageRef.isEmpty() && form.ImagePath.isEmpty());
        QCOMPARE(form.ImageWidth, QStringLiteral("100"));
        QCOMPARE(lastImage(), pic("dot.gif"));
    }

    // OK and Enter pressed while the clicked picture is still being decoded
    // act on its outcome: one that decodes is taken with its size; one that
    // fails gives the message and is not taken, the boxes keeping the
    // picture shown before.
    void okWaitsForThePicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("JPEG cut in half, OK") << "cut.jpg" << false << false;
        QTest::newRow("JPEG cut in half, Enter") << "cut.jpg" << true << false;
        QTest::newRow("whole JPEG, OK") << "photo.jpg" << false << true;
    }
    void okWaitsForThePicture()
    {
        QFETCH(QString, name);
        QFETCH(bool, enter);
        QFETCH(bool, decodes);
        QTemporaryDir dir;
        const QByteArray jpeg = readFile(pic("large.jpg"));
        writeFile(dir.filePath(name), decodes ? jpeg : jpeg.left(jpeg.size() / 2));
        QVERIFY(QFile::copy(pic("small.bmp"), dir.filePath("small.bmp")));

        ScriptedUi ui;
        TImageForm form;
        pick(ui, form, [&](TImageForm& f) {
            f.SelectFolder(dir.path());
            f.LoadImageA(dir.filePath("small.bmp"));
            QTRY_VERIFY(!f.pictureComing());
            clickFile(f, name);
            QCOMPARE(text(f, "Editwidth"), QStringLiteral("3000")); // from its header
            QVERIFY(f.pictureComing());
            if (!decodes)
                ui.expectMessage(platform::Ui::Ok, kFileError);
            if (enter)
                enterInName(f);
            else
                QTest::mouseClick(control<QPushButton>(f, "ButtonOK"), Qt::LeftButton);
            if (decodes) {
                QTRY_VERIFY(f.isHidden());
                return;
            }
            QTRY_VERIFY(ui.allAnswered());
            QTRY_VERIFY(!f.pictureComing());
            QVERIFY(f.isVisible());
            QCOMPARE(text(f, "Editname"), QStringLiteral("small.bmp"));
            QCOMPARE(text(f, "Editwidth"), QStringLiteral("100"));
            QCOMPARE(text(f, "Editheight"), QStringLiteral("50"));
            f.reject();
        });
        if (decodes) {
            QCOMPARE(form.ImagePath, dir.filePath(name));
            QCOMPARE(form.ImageWidth, QStringLiteral("3000"));
            QCOMPARE(form.ImageHeight, QStringLiteral("2000"));
            QCOMPARE(lastImage(), dir.filePath(name));
        } else {
            QVERIFY(form.ImagePath.isEmpty());
            QVERIFY(form.ImageWidth.isEmpty());
            QVERIFY(lastImage().isEmpty());
        }
    }

    // Showing the picker brings back the image of the last OK; a preview-only
    // showing does not, yet its OK still stores its image.
    void lastImageAtShowing()
    {
        ScriptedUi ui;
        {
            TImageForm fresh; // no setting yet: nothing shown, nothing asked
            pick(ui, fresh, [](TImageForm& f) { f.reject(); });
            QVERIFY(text(fresh, "Editname").isEmpty());
        }

        setLastImage(pic("small.bmp"));
        TImageForm form;
        pick(ui, form, [this](TImageForm& f) {
            QCOMPARE(f.SelectedFolder(), pictures_.path());
            QCOMPARE(text(f, "Editname"), QStringLiteral("small.bmp"));
            QCOMPARE(preview(f), QRect(164, 146, 100, 50));
            f.reject();
        });

        ui.expectDialog([&form](QDialog& dialog) {
            dialog.show();
            [&] {
                QCOMPARE(form.ViewOnly, quint8(1));
                QCOMPARE(text(form, "Editname"), QStringLiteral("icon.ico"));
            }();
            QTest::mouseClick(control<QPushButton>(form, "ButtonOK"), Qt::LeftButton);
            [&] { QTRY_VERIFY(form.isHidden()); }();
            return dialog.result();
        });
        form.ShowPreview(pic("icon.ico"));
        QCOMPARE(form.ViewOnly, quint8(0));
        QCOMPARE(lastImage(), pic("icon.ico"));

        // The folder is there but the file is gone: the message at showing.
        setLastImage(pic("gone.bmp"));
        pick(ui, form, [](TImageForm& f) { f.reject(); }, kFileError);
        QVERIFY(ui.allAnswered());

        // The folder is gone too: quietly ignored.
        setLastImage(pic("nowhere/gone.bmp"));
        pick(ui, form, [](TImageForm& f) { f.reject(); });
        QVERIFY(ui.allAnswered());
    }
};

OLV_TEST_MAIN(TestImageForm)
#include "tst_imageform.moc"
