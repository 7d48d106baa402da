#include "platform/Icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

#include <functional>

namespace platform {

namespace {

// Grey at 60% of the original contrast, lifted toward the light end.
QPixmap disabledLook(const QPixmap& normal) {
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int grey = 72 + qGray(p) * 3 / 5;
            line[x] = qRgba(grey, grey, grey, qAlpha(p));
        }
    }
    return QPixmap::fromImage(image);
}

// An icon made by make when it is first drawn; from then on it is the icon
// that make returned. Whether it is null (a tool button lays itself out by
// that) is exists's answer, asked once.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(std::function<bool()> exists, std::function<QIcon()> make)
        : exists_(std::move(exists)), make_(std::move(make)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // At a ratio of 1: the caller has already scaled size.
        return made().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return made().availableSizes(mode, state);
    }
    bool isNull() override {
        if (exists_) {
            null_ = !exists_();
            exists_ = nullptr;
        }
        return null_;
    }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& made() {
        if (make_) {
            icon_ = make_();
            make_ = nullptr;
        }
        return icon_;
    }

    std::function<bool()> exists_;
    bool null_ = false;
    std::function<QIcon()> make_;
    QIcon icon_;
};

QIcon paintedIcon(void (*paint)(QPainter&)) {
    QIcon icon;
    for (int size : {16, 22, 24, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        paint(p);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

void useIconTheme() {
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = data + QStringLiteral("/icons");
        if (!paths.contains(icons))
            paths << icons;
    }
    QIcon::setThemeSearchPaths(paths);
    const QString theme = QLatin1String(kIconTheme);
    QIcon::setFallbackThemeName(theme);
    // Qt's own names when no desktop names a theme.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(theme);
}

QIcon commandIcon(const QIcon& picture) {
    QIcon icon;
    if (picture.isNull())
        return icon;
    for (int size : {16, 22, 24, 32}) {
        const QPixmap normal = picture.pixmap(QSize(size, size), 1.0);
        if (normal.isNull())
            continue;
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(disabledLook(normal), QIcon::Disabled);
    }
    return icon;
}

QIcon commandIcon(const QString& name, std::span<const DrawnPicture> drawn) {
    auto deferred = [](std::function<bool()> exists, std::function<QIcon()> make) {
        return QIcon(new DeferredIconEngine(std::move(exists), std::move(make)));
    };
    for (const DrawnPicture& picture : drawn)
        if (name == QLatin1String(picture.name))
            return deferred([] { return true; }, [paint = picture.paint] { return commandIcon(paintedIcon(paint)); });
    return deferred([name] { return QIcon::hasThemeIcon(name); }, [name] { return commandIcon(QIcon::fromTheme(name)); });
}

} // namespace platform
