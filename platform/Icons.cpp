#include "platform/Icons.h"

#include <QImage>
#include <QPixmap>
#include <QStandardPaths>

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

} // namespace platform
