/*
 * Tests for platform::Application. They check that an exception thrown from an event handler
 * reaches an installed exception handler. Without a handler, an error message box shows it
 * instead. A handler that itself throws is logged, and the program goes on. The remaining tests
 * check that the application's proxy style paints toolbars, tab widget frames and toolbar
 * extension icons exactly as its base style does. Thrower supplies both kinds of exception.
 * cleanup clears the handler after every test. applicationMain makes the Application before
 * running the tests, because the style and the exception routing under test belong to it.
 */
#include "platform/Application.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTest>

#include <memory>
#include <stdexcept>

using platform::Application;
using platform::Ui;

namespace {

// Throws from its event handler, as a slot or handler of the programs might.
class Thrower : public QObject {
public:
    // QEvent::User raises a std::runtime_error, so its what() text is what gets reported. User + 1
    // raises a plain int, which exercises the path for exceptions that carry no message. Every
    // other event goes on to QObject.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Unable to write to site.qpj");
        if (e->type() == QEvent::Type(QEvent::User + 1))
            throw 42;
        return QObject::event(e);
    }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function. It must clear the handler, because one test installs a lambda
    // that captures a local list by reference; left installed, that lambda would dangle in later
    // tests.
    void cleanup() { Application::setExceptionHandler(nullptr); }

    void handlerGetsExceptionsFromEventHandlers() {
        QStringList reported;
        Application::setExceptionHandler([&](const QString& m) { reported << m; });
        Thrower thrower;
        // sendEvent delivers this event at once. The posted event waits in the queue until
        // processEvents, so the reported order is this one first, then the int.
        QEvent direct(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &direct);
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
        QCoreApplication::processEvents();
        // The int carries no text, so it is reported with the generic message.
        QCOMPARE(reported, (QStringList{"Unable to write to site.qpj", "An unknown error occurred."}));
    }

    void withoutHandlerAMessageBoxShowsIt() {
        // No handler is installed, because cleanup cleared it. ScriptedUi is scripted to answer Ok
        // to a message containing the thrown text.
        testsupport::ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "Unable to write to site.qpj");
        Thrower thrower;
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &e);
        QCOMPARE(ui.asked().first().icon, Ui::Icon::Error);
    }

    void aThrowingHandlerEndsNothing() {
        Application::setExceptionHandler([](const QString&) { throw std::logic_error("handler broke"); });
        // ignoreMessage also makes the test fail unless this exact critical message is logged. The
        // message quotes both the original error and the handler's own what(). The test reaching
        // its end at all shows that nothing escaped sendEvent.
        QTest::ignoreMessage(QtCriticalMsg, "Error while reporting \"Unable to write to site.qpj\": handler broke");
        Thrower thrower;
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &e);
    }

    // The application's style draws toolbars and tab widget frames pixel for
    // pixel as its plain style does, whatever their size, side and place in
    // a row, and however the painter is moved or scaled.
    void linesLookAsInThePlainStyle_data() {
        QTest::addColumn<bool>("toolbar");
        QTest::addColumn<QRect>("rect");
        // Holds a Qt::ToolBarArea for toolbar rows and a QTabBar::Shape for tab-frame rows, so the
        // same int is cast to either type.
        QTest::addColumn<int>("side"); // a toolbar's area, a tab frame's shape
        // A QStyleOptionToolBar::ToolBarPosition, ignored for tab frames, which pass 0.
        QTest::addColumn<int>("line");
        QTest::addColumn<QTransform>("transform");
        const QTransform none;
        const int only = QStyleOptionToolBar::OnlyOne;
        QTest::newRow("window wide") << true << QRect(0, 0, 640, 53) << int(Qt::TopToolBarArea) << only << none;
        QTest::newRow("first of a row") << true << QRect(0, 53, 177, 23) << int(Qt::TopToolBarArea)
                                        << int(QStyleOptionToolBar::Beginning) << none;
        QTest::newRow("tile edges") << true << QRect(64, 1, 129, 65) << int(Qt::TopToolBarArea)
                                    << int(QStyleOptionToolBar::End) << none;
        QTest::newRow("bottom") << true << QRect(0, 400, 382, 23) << int(Qt::BottomToolBarArea)
                                << int(QStyleOptionToolBar::Middle) << none;
        QTest::newRow("left, tall") << true << QRect(0, 0, 30, 300) << int(Qt::LeftToolBarArea) << only << none;
        QTest::newRow("right") << true << QRect(600, 10, 40, 200) << int(Qt::RightToolBarArea)
                               << int(QStyleOptionToolBar::Beginning) << none;
        QTest::newRow("one pixel") << true << QRect(5, 5, 1, 1) << int(Qt::TopToolBarArea) << only << none;
        QTest::newRow("moved") << true << QRect(0, 0, 300, 40) << int(Qt::TopToolBarArea) << only
                               << QTransform::fromTranslate(7, 3);
        QTest::newRow("scaled") << true << QRect(0, 0, 200, 30) << int(Qt::TopToolBarArea) << only
                                << QTransform::fromScale(1.3, 1.3);
        QTest::newRow("tab frame, wide") << false << QRect(0, 30, 640, 60) << int(QTabBar::RoundedNorth) << 0
                                         << none;
        QTest::newRow("tab frame, tall") << false << QRect(2, 150, 280, 300) << int(QTabBar::RoundedSouth) << 0
                                         << none;
        QTest::newRow("tab frame, west") << false << QRect(10, 10, 129, 129) << int(QTabBar::RoundedWest) << 0
                                         << QTransform::fromTranslate(-3, 4);
        QTest::newRow("tab frame, one pixel") << false << QRect(5, 5, 1, 1) << int(QTabBar::RoundedNorth) << 0
                                              << none;
    }

    void linesLookAsInThePlainStyle() {
        QFETCH(bool, toolbar);
        QFETCH(QRect, rect);
        QFETCH(int, side);
        QFETCH(int, line);
        QFETCH(QTransform, transform);
        QStyleOptionToolBar bar;
        bar.toolBarArea = Qt::ToolBarArea(side);
        bar.positionOfLine = QStyleOptionToolBar::ToolBarPosition(line);
        bar.state = QStyle::State_Enabled;
        // Only top and bottom toolbars get State_Horizontal; left and right ones are drawn as
        // vertical.
        if (bar.toolBarArea == Qt::TopToolBarArea || bar.toolBarArea == Qt::BottomToolBarArea)
            bar.state |= QStyle::State_Horizontal;
        QStyleOptionTabWidgetFrame frame;
        frame.shape = QTabBar::Shape(side);
        frame.state = QStyle::State_Enabled;
        // The static_cast gives the conditional's operands a common type. Both option classes
        // derive from QStyleOption, so the shared fields are set once through this reference.
        QStyleOption& option = toolbar ? static_cast<QStyleOption&>(bar) : frame;
        option.rect = rect;
        option.palette = QApplication::palette();

        // The application style must be a QProxyStyle. A separate instance of its base style is
        // created by name to draw the reference image, and the unique_ptr owns it.
        const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
        QVERIFY(style);
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
        QVERIFY(plain);
        auto draw = [&](const QStyle& drawing) {
            // 700 x 500 holds every row's drawing. For example, the scaled row's 200 x 30 at 1.3
            // becomes 260 x 39, and the bottom row ends at y 423. So neither image is clipped
            // where the other is not.
            QImage image(700, 500, QImage::Format_ARGB32_Premultiplied);
            // Transparent start, so any pixel either style paints shows up in the comparison.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setTransform(transform);
            if (toolbar)
                drawing.drawControl(QStyle::CE_ToolBar, &option, &painter, nullptr);
            else
                drawing.drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, nullptr);
            return image;
        };
        QCOMPARE(draw(*style), draw(*plain));
    }

    // The toolbars' extension icons, made once, are the plain style's, in
    // either direction of text, asked for in any order.
    void extensionIconsAsInThePlainStyle() {
        const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
        QVERIFY(style);
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
        QVERIFY(plain);
        // Two rounds, so the second asks again after the icons were first made. The checks then
        // cover the icons returned on a repeated request.
        for (int round = 0; round < 2; ++round) {
            for (const auto direction : {Qt::RightToLeft, Qt::LeftToRight}) {
                for (const auto icon :
                     {QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_ToolBarHorizontalExtensionButton}) {
                    QStyleOption option;
                    option.direction = direction;
                    const QIcon ours = style->standardIcon(icon, &option);
                    const QIcon theirs = plain->standardIcon(icon, &option);
                    // Without this check, two null icons would compare equal and pass.
                    QVERIFY(!ours.isNull());
                    for (const int size : {16, 32})
                        QCOMPARE(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage());
                }
            }
        }
    }
};

static int applicationMain(int argc, char** argv) {
    // Must exist before qExec so the style and the exception routing are in place when the tests
    // run.
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
OLV_TEST_SUITE_MAIN(applicationMain)

#include "tst_application.moc"
