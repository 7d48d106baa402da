#include "platform/Icons.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

#include <functional>
#include <iterator>
#include <memory>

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

// The sizes a command picture is made at, each with its disabled look.
constexpr int kSizes[] = {16, 22, 24, 32};

// Adds one size of a command picture: normal and its disabled look.
void addSize(QIcon& icon, const QPixmap& normal) {
    if (normal.isNull())
        return;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(disabledLook(normal), QIcon::Disabled);
}

// A command picture drawn when a button first shows it, and then only at
// the size asked for: a toolbar shows one size, so making the others (and
// their disabled looks) up front is wasted work at start-up. What it shows
// is what the icon of all sizes (commandIcon of a QIcon) shows. Whether it
// is null (a tool button lays itself out by that) is exists's answer,
// asked once. Copies share what has been made.
class CommandIconEngine : public QIconEngine {
public:
    // draw gives the normal picture at one of kSizes; a null pixmap when
    // there is none at that size.
    CommandIconEngine(std::function<bool()> exists, std::function<QPixmap(int size)> draw)
        : made_(std::make_shared<Made>()) {
        made_->exists = std::move(exists);
        made_->draw = std::move(draw);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // At a ratio of 1: the caller has already scaled size.
        return iconFor(size).pixmap(size, 1.0, mode, state);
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
        return allSizes().availableSizes(mode, state);
    }
    bool isNull() override {
        if (made_->exists) {
            made_->null = !made_->exists();
            made_->exists = nullptr;
        }
        return made_->null;
    }
    QIconEngine* clone() const override { return new CommandIconEngine(*this); }

private:
    struct Made {
        std::function<bool()> exists;
        bool null = false;
        std::function<QPixmap(int)> draw;
        QPixmap normal[std::size(kSizes)];
        bool drawn[std::size(kSizes)] = {};
        QIcon one[std::size(kSizes)]; // one size each
        QIcon all;                    // every size, once something asks for it
        bool allMade = false;
    };

    const QPixmap& normal(std::size_t i) {
        if (!made_->drawn[i]) {
            made_->normal[i] = made_->draw(kSizes[i]);
            made_->drawn[i] = true;
        }
        return made_->normal[i];
    }

    // The icon that answers for size: when a picture made for exactly that
    // size fills it, the icon of all sizes would show that one, unscaled,
    // so the icon of that size alone gives the same; for any other size,
    // the icon of all sizes.
    const QIcon& iconFor(const QSize& size) {
        for (std::size_t i = 0; i < std::size(kSizes); ++i) {
            if (size != QSize(kSizes[i], kSizes[i]) || normal(i).size() != size)
                continue;
            if (made_->one[i].isNull())
                addSize(made_->one[i], normal(i));
            return made_->one[i];
        }
        return allSizes();
    }

    const QIcon& allSizes() {
        if (!made_->allMade) {
            for (std::size_t i = 0; i < std::size(kSizes); ++i)
                addSize(made_->all, normal(i));
            made_->allMade = true;
        }
        return made_->all;
    }

    std::shared_ptr<Made> made_;
};

// An icon made when something first asks it for a picture or its sizes;
// from then on the icon that make returned. Never null.
class MadeLaterEngine : public QIconEngine {
public:
    explicit MadeLaterEngine(std::function<QIcon()> make)
        : make_(std::make_shared<std::function<QIcon()>>(std::move(make))),
          icon_(std::make_shared<QIcon>()) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // At a ratio of 1: the caller has already scaled size.
        return made().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().actualSize(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return made().availableSizes(mode, state);
    }
    // Not made to answer this: setting a window's icon asks it.
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new MadeLaterEngine(*this); }

private:
    const QIcon& made() {
        if (*make_) {
            *icon_ = (*make_)();
            *make_ = nullptr;
        }
        return *icon_;
    }

    // Shared with copies, so that the icon is made once.
    std::shared_ptr<std::function<QIcon()>> make_;
    std::shared_ptr<QIcon> icon_;
};

QPixmap painted(void (*paint)(QPainter&), int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    paint(p);
    p.end();
    return pm;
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

PicturesLoading::PicturesLoading()
    : BackgroundWork([] {
          // Any name does: the first lookup reads the theme's index, whether
          // or not the theme has a picture of that name.
          QIcon::hasThemeIcon(QStringLiteral("document-open"));
          // Nothing to read: every plugin is asked, and so loaded.
          QBuffer nothing;
          nothing.open(QIODevice::ReadOnly);
          QImageReader::imageFormat(&nothing);
      }) {}

QIcon commandIcon(const QIcon& picture) {
    QIcon icon;
    if (picture.isNull())
        return icon;
    for (int size : kSizes)
        addSize(icon, picture.pixmap(QSize(size, size), 1.0));
    return icon;
}

QIcon commandIcon(const QString& name, std::span<const DrawnPicture> drawn) {
    for (const DrawnPicture& picture : drawn)
        if (name == QLatin1String(picture.name))
            return QIcon(new CommandIconEngine([] { return true; },
                                               [paint = picture.paint](int size) { return painted(paint, size); }));
    return QIcon(new CommandIconEngine([name] { return QIcon::hasThemeIcon(name); }, [name](int size) {
        return QIcon::fromTheme(name).pixmap(QSize(size, size), 1.0);
    }));
}

QIcon iconMadeLater(std::function<QIcon()> make) {
    return QIcon(new MadeLaterEngine(std::move(make)));
}

QPixmap roundedTile(int size, const QColor& top, const QColor& bottom, const QColor& edge) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paintRoundedTile(p, size, top, bottom, edge);
    return pm;
}

QPixmap paintedSquare(int size, void (*paint)(QPainter& p, int size)) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, size);
    return pm;
}

void paintRoundedTile(QPainter& p, int size, const QColor& top, const QColor& bottom, const QColor& edge) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(edge, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, size / 5.0, size / 5.0);
    p.restore();
}

} // namespace platform
