#include "frame/Artwork.h"

#include <QFont>
#include <QGuiApplication>
#include <QIconEngine>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace artwork {

namespace {

// The largest bold font, up to maxPixels, whose text fits into box (7
// pixels when none does). Every size tried loads a font through
// fontconfig, so the size is estimated from one measurement and then
// checked next to it, and each answer is kept for the next picture.
QFont fittedFont(const QString& text, const QRectF& box, int maxPixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    static QHash<QString, int> fitted;
    const QString key = QStringLiteral("%1|%2|%3").arg(box.width()).arg(maxPixels).arg(text);
    int px = fitted.value(key);
    if (px == 0) {
        auto advance = [&](int size) {
            font.setPixelSize(size);
            return QFontMetricsF(font).horizontalAdvance(text);
        };
        const int minPixels = 7;
        px = std::max(maxPixels, minPixels);
        const qreal width = advance(px);
        if (width > box.width()) {
            px = std::clamp(int(px * box.width() / width), minPixels, px - 1);
            while (px < maxPixels - 1 && advance(px + 1) <= box.width())
                ++px;
            while (px > minPixels && advance(px) > box.width())
                --px;
        }
        fitted.insert(key, px);
    }
    font.setPixelSize(px);
    return font;
}

QPixmap glyphPixmap(const QString& glyph, const QColor& color, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, color.lighter(135));
    g.setColorAt(1, color.darker(115));
    p.setPen(QPen(color.darker(160), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, size / 5.0, size / 5.0);
    const QRectF box = r.adjusted(2, 2, -2, -2);
    p.setFont(fittedFont(glyph, box, size * 3 / 5));
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, glyph);
    return pm;
}

} // namespace

namespace {

// Draws a button face's pictures when one is first asked for, so that the
// commands that are not on screen yet cost nothing at start-up; from then
// on the icon is as if its pictures had been added at once.
class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(const QString& glyph, const QColor& color) : glyph_(glyph), color_(color) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return drawn().pixmap(size, 1.0, mode, state);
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
        return drawn().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new GlyphIconEngine(*this); }

private:
    const QIcon& drawn() {
        if (icon_.isNull())
            for (int size : {16, 24, 32})
                icon_.addPixmap(glyphPixmap(glyph_, color_, size));
        return icon_;
    }

    QString glyph_;
    QColor color_;
    QIcon icon_;
};

} // namespace

QIcon glyphIcon(const QString& glyph, const QColor& color) {
    return QIcon(new GlyphIconEngine(glyph, color));
}

QPixmap programIcon(int size) {
    return glyphPixmap(QStringLiteral("Q"), QColor(0, 0, 128), size);
}

QPixmap banner(int width, int height) {
    QPixmap pm(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(0, 0, 96));
    g.setColorAt(1, QColor(0, 96, 160));
    p.fillRect(pm.rect(), g);
    const QRectF text(height * 0.3, 0, width - height * 0.6, height);
    const QString title = QStringLiteral("Quillomatic");
    p.setFont(fittedFont(title, text, height * 2 / 5));
    p.setPen(Qt::white);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(fittedFont(QStringLiteral("<html>"), QRectF(0, 0, width / 4.0, height), height / 5));
    p.setPen(QColor(255, 255, 255, 140));
    p.drawText(text, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("<html>"));
    return pm;
}

QPixmap sidePicture() {
    const QSize size(110, 265);
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF strip(8, 4, size.width() - 16, size.height() - 8);
    QLinearGradient g(strip.topLeft(), strip.bottomLeft());
    g.setColorAt(0, QColor(0, 0, 96));
    g.setColorAt(1, QColor(0, 96, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(strip, 12, 12);
    const int icon = 56;
    p.drawPixmap(QPointF((size.width() - icon) / 2.0, strip.top() + 14), programIcon(icon));
    // The name runs up the strip.
    const QRectF line(0, 0, strip.height() - icon - 40, strip.width());
    p.translate(strip.left(), strip.bottom() - 12);
    p.rotate(-90);
    p.setFont(fittedFont(QStringLiteral("Quillomatic"), line, int(strip.width() * 0.45)));
    p.setPen(Qt::white);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillomatic"));
    return pm;
}

} // namespace artwork
