#include "platform/Application.h"

#include "platform/Icons.h"
#include "platform/Ui.h"

#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <QWidget>
#include <exception>
#include <fontconfig/fontconfig.h>

namespace platform {

namespace {

Application::ExceptionHandler& installedHandler() {
    static Application::ExceptionHandler handler;
    return handler;
}

// The platform's style, with two changes that only save time.
//
// The Fusion style draws the lines of a toolbar and of a tab widget's frame
// a pixel at a time, and the raster engine hands every batch of 96 or more
// such pixels to its worker threads: for a toolbar as wide as the window
// that waiting costs far more than the drawing. Drawn in tiles smaller than
// that, each batch stays on this thread. The tiles cover the plane (the
// outer ones reach past the element, where a style may draw too), so every
// pixel is drawn once, as it was.
//
// Every toolbar asks for the icon of its extension button when it is made,
// and the style reads that icon's image files each time: it is made once
// for each direction of text.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        const Qt::LayoutDirection direction = option ? option->direction
                                              : widget ? widget->layoutDirection()
                                                       : QGuiApplication::layoutDirection();
        QIcon& made = extensionIcons_[icon == SP_ToolBarVerticalExtensionButton][direction == Qt::RightToLeft];
        if (made.isNull())
            made = QProxyStyle::standardIcon(icon, option, widget);
        return made;
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element != CE_ToolBar || !tiled(option, painter))
            return QProxyStyle::drawControl(element, option, painter, widget);
        inTiles(option->rect, painter, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameTabWidget || !tiled(option, painter))
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        inTiles(option->rect, painter, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
    }

private:
    static constexpr int kTile = 64;
    static constexpr int kFar = 1 << 20;

    // Only where tiles fall on whole pixels, and over the style known to
    // draw these elements without clipping of their own.
    bool tiled(const QStyleOption* option, const QPainter* painter) const {
        if (!option || !painter || option->rect.isEmpty())
            return false;
        const QTransform t = painter->deviceTransform();
        return t.type() <= QTransform::TxTranslate && t.dx() == qRound(t.dx()) && t.dy() == qRound(t.dy())
               && baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    }

    template <typename Draw>
    static void inTiles(const QRect& r, QPainter* painter, const Draw& draw) {
        for (int y = r.top(); y <= r.bottom(); y += kTile) {
            for (int x = r.left(); x <= r.right(); x += kTile) {
                const QPoint topLeft(x == r.left() ? -kFar : x, y == r.top() ? -kFar : y);
                const QPoint bottomRight(x + kTile > r.right() ? kFar : x + kTile - 1,
                                         y + kTile > r.bottom() ? kFar : y + kTile - 1);
                painter->save();
                painter->setClipRect(QRect(topLeft, bottomRight), Qt::IntersectClip);
                draw();
                painter->restore();
            }
        }
    }

    // [horizontal, vertical][left to right, right to left]
    mutable QIcon extensionIcons_[2][2];
};

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setStyle(new ProgramStyle(style()));
    useIconTheme();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportException(QStringLiteral("An unknown error occurred."));
    }
    return false;
}

void Application::setExceptionHandler(ExceptionHandler handler) {
    installedHandler() = std::move(handler);
}

void Application::reportException(const QString& message) {
    // The handler runs inside notify's catch: nothing may escape from here.
    try {
        if (installedHandler())
            installedHandler()(message);
        else
            Ui::instance().messageBox(applicationDisplayName(), message, Ui::Icon::Error, Ui::Ok);
    } catch (const std::exception& e) {
        qCritical("Error while reporting \"%s\": %s", qPrintable(message), e.what());
    } catch (...) {
        qCritical("Error while reporting \"%s\"", qPrintable(message));
    }
}

FontsLoading::FontsLoading() : BackgroundWork([] { FcInit(); }) {}

void centreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), window.size());
        r.moveCenter(screen->availableGeometry().center());
        window.move(r.topLeft());
    }
}

} // namespace platform
