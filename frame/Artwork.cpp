#include "frame/Artwork.h"

#include "platform/Icons.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QResource>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace artwork {

// Every size tried loads a font through fontconfig, so the size is
// estimated from one measurement and then checked, and each answer is kept
// for the next picture. The measurement is taken with the font of the last
// answer, already loaded, when that settles whether maxPixels fits: a text
// too wide at a smaller size is too wide at a larger one. The estimate is
// measured next, which costs nothing more (it is the size drawn). A text's
// width grows in proportion to the size, but for each glyph's advance and
// kerning, rounded to a 64th of a pixel, or to whole pixels where the font
// hints them; the size above is measured only when that rounding could
// make it fit.
QFont fittedFont(const QString& text, const QRectF& box, int maxPixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    static QHash<QString, int> fitted;
    static int lastFitted = 0;
    const QString key = QStringLiteral("%1|%2|%3").arg(box.width()).arg(maxPixels).arg(text);
    int px = fitted.value(key);
    if (px == 0) {
        auto advance = [&](int size) {
            font.setPixelSize(size);
            return QFontMetricsF(font).horizontalAdvance(text);
        };
        const int minPixels = 7;
        px = std::max(maxPixels, minPixels);
        int measured = lastFitted;
        qreal width = 0;
        if (measured <= 0 || measured >= px || (width = advance(measured)) <= box.width()) {
            measured = px;
            width = advance(px);
        }
        if (width > box.width() && measured == minPixels) {
            px = minPixels;
        } else if (width > box.width()) {
            int tooWide = measured; // the smallest size known too wide
            px = std::clamp(int(measured * box.width() / width), minPixels, tooWide - 1);
            qreal atPx = advance(px);
            while (px > minPixels && atPx > box.width()) {
                tooWide = px;
                atPx = advance(--px);
            }
            // How far the proportion may miss at the next size: two
            // roundings (advance and kerning) per character, at both sizes.
            const bool wholePixels = std::abs(atPx - std::round(atPx)) < 1.0 / 128;
            const qreal slack = 2.5 * 2 * text.size() * (wholePixels ? 0.5 : 1.0 / 64);
            while (px + 1 < tooWide && atPx * (px + 1) / px - box.width() <= slack) {
                const qreal next = advance(px + 1);
                if (next > box.width())
                    break;
                ++px;
                atPx = next;
            }
        }
        fitted.insert(key, px);
    }
    lastFitted = px;
    font.setPixelSize(px);
    return font;
}

namespace {

// ------------------------------------------------- the command pictures
//
// Drawn on a grid of 16 units, one unit a pixel at 16 pixels: strokes of a
// unit sit on half units so they stay sharp there. Colours of the icon
// theme's palette.

const QColor kInk(46, 52, 54);
const QColor kPaper(255, 255, 255);
const QColor kSilver(211, 215, 207);
const QColor kGrey(136, 138, 133);
const QColor kBlue(52, 101, 164);
const QColor kSky(114, 159, 207);
const QColor kGreen(78, 154, 6);
const QColor kLeaf(138, 226, 52);
const QColor kYellow(237, 212, 0);
const QColor kOrange(245, 121, 0);
const QColor kSand(252, 175, 62);
const QColor kRed(204, 0, 0);
const QColor kBrown(143, 89, 2);
const QColor kCaramel(193, 125, 17);

void pen(QPainter& p, const QColor& color, qreal width = 1.0) {
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A box outlined in ink and filled.
void box(QPainter& p, const QRectF& r, const QColor& fill, const QColor& line = kInk) {
    pen(p, line);
    p.setBrush(fill);
    p.drawRect(r);
}

// Strokes of "text": dark lines from x0 to the given ends.
void textLines(QPainter& p, qreal x0, std::initializer_list<std::pair<qreal, qreal>> lines,
               const QColor& color = kGrey) {
    pen(p, color, 1.0);
    for (auto [y, x1] : lines)
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
}

// A window with a blue title bar.
void window(QPainter& p, const QRectF& r) {
    box(p, r, kPaper);
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, 2.5), kBlue);
}

void arrowHead(QPainter& p, QPointF tip, QPointF back, const QColor& color) {
    const QPointF d = tip - back;
    const QPointF n(-d.y() / 2, d.x() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF({tip, back + n, back - n}));
}

void tick(QPainter& p, QPointF at) {
    pen(p, kPaper, 3.2);
    p.drawPolyline(QPolygonF({at + QPointF(-3, 0), at + QPointF(-1, 2), at + QPointF(3, -3)}));
    pen(p, kGreen, 1.8);
    p.drawPolyline(QPolygonF({at + QPointF(-3, 0), at + QPointF(-1, 2), at + QPointF(3, -3)}));
}

// A picture in a frame: sky, sun and a hill.
void landscape(QPainter& p, const QRectF& r) {
    box(p, r, kSky);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(r.right() - 2.5, r.top() + 2.5), 1.3, 1.3);
    p.setBrush(kGreen);
    QPainterPath hill;
    hill.moveTo(r.left() + 0.5, r.bottom() - 0.5);
    hill.quadTo(r.center().x() - 1, r.center().y() - 1, r.right() - 0.5, r.bottom() - 0.5);
    p.drawPath(hill);
}

void textInput(QPainter& p, qreal x, qreal y, qreal width) {
    box(p, QRectF(x, y, width, 3), kPaper, kGrey);
}

void htmlBreak(QPainter& p) {
    textLines(p, 2.5, {{3.5, 9.5}});
    pen(p, kBlue, 2);
    p.drawPolyline(QPolygonF({QPointF(12.5, 3.5), QPointF(12.5, 10), QPointF(6, 10)}));
    arrowHead(p, QPointF(2, 10), QPointF(6.5, 10), kBlue);
}

void htmlRule(QPainter& p) {
    textLines(p, 2.5, {{2.5, 13.5}, {4.5, 10.5}, {11.5, 13.5}, {13.5, 8.5}});
    p.fillRect(QRectF(1, 7, 14, 2), kInk);
    p.fillRect(QRectF(1, 9, 14, 1), kSilver);
}

void htmlList(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    for (qreal y : {3.5, 8.0, 12.5})
        p.drawEllipse(QPointF(3, y), 1.5, 1.5);
    textLines(p, 6.5, {{3.5, 14.5}, {8.5, 12.5}, {12.5, 14.5}}, kInk);
}

void htmlAnchor(QPainter& p) {
    pen(p, kBlue, 1.5);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 3), 1.6, 1.6);
    p.drawLine(QPointF(8, 4.6), QPointF(8, 14));
    p.drawLine(QPointF(4.5, 6.5), QPointF(11.5, 6.5));
    QPainterPath arms;
    arms.moveTo(2.5, 9.5);
    arms.quadTo(3, 14, 8, 14);
    arms.quadTo(13, 14, 13.5, 9.5);
    p.drawPath(arms);
}

void envelope(QPainter& p, const QRectF& r) {
    box(p, r, kPaper);
    pen(p, kGrey);
    p.drawPolyline(QPolygonF({r.topLeft() + QPointF(1, 1), QPointF(r.center().x(), r.center().y() + 1),
                              r.topRight() + QPointF(-1, 1)}));
}

void htmlMailLink(QPainter& p) {
    envelope(p, QRectF(1.5, 1.5, 13, 9));
    pen(p, kBlue, 2);
    p.drawLine(QPointF(2, 14), QPointF(14, 14));
}

void htmlFrames(QPainter& p) {
    window(p, QRectF(1.5, 1.5, 13, 13));
    pen(p, kInk);
    p.drawLine(QPointF(6.5, 4), QPointF(6.5, 14));
    p.drawLine(QPointF(6.5, 8.5), QPointF(14, 8.5));
}

void htmlTable(QPainter& p) {
    box(p, QRectF(1.5, 2.5, 13, 11), kPaper);
    p.fillRect(QRectF(2, 3, 12, 3), kSky);
    pen(p, kInk);
    for (qreal x : {6.0, 10.5})
        p.drawLine(QPointF(x, 3), QPointF(x, 13));
    for (qreal y : {6.5, 10.0})
        p.drawLine(QPointF(2, y), QPointF(14, y));
}

void htmlForm(QPainter& p) {
    box(p, QRectF(0.5, 0.5, 15, 15), kSilver, kGrey);
    textInput(p, 2.5, 2.5, 11);
    textInput(p, 2.5, 7.5, 11);
    box(p, QRectF(8.5, 12.5, 5, 2), kBlue, kInk);
}

void htmlMeta(QPainter& p) {
    pen(p, kInk);
    p.setBrush(kSand);
    p.drawPolygon(QPolygonF({QPointF(1, 8), QPointF(5.5, 3.5), QPointF(14.5, 3.5), QPointF(14.5, 12.5),
                             QPointF(5.5, 12.5)}));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(5.5, 8), 1.2, 1.2);
    textLines(p, 8.5, {{6.5, 12.5}, {9.5, 11.5}}, kBrown);
}

void cssFont(QPainter& p) {
    pen(p, kInk, 2);
    p.drawPolyline(QPolygonF({QPointF(2.5, 14), QPointF(8, 2), QPointF(13.5, 14)}));
    pen(p, kRed, 2);
    p.drawLine(QPointF(5, 10), QPointF(11, 10));
}

void cssText(QPainter& p) {
    textLines(p, 1.5, {{6.5, 14.5}, {9.5, 14.5}, {12.5, 9.5}}, kInk);
    pen(p, kInk);
    p.drawLine(QPointF(6.5, 3.5), QPointF(14.5, 3.5));
    pen(p, kBlue, 1.5);
    p.drawLine(QPointF(1, 3.5), QPointF(3, 3.5));
    arrowHead(p, QPointF(5.5, 3.5), QPointF(3, 3.5), kBlue);
}

// The box model: margin, border, padding and content from outside in.
void boxModel(QPainter& p, const QColor& margin, const QColor& border, const QColor& padding) {
    p.fillRect(QRectF(0, 0, 16, 16), margin);
    box(p, QRectF(2.5, 2.5, 11, 11), padding, border);
    box(p, QRectF(5.5, 5.5, 5, 5), kSky, kBlue);
}

void cssMargin(QPainter& p) {
    boxModel(p, kSand, kInk, kPaper);
    pen(p, kOrange);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
}

void cssPadding(QPainter& p) {
    boxModel(p, Qt::transparent, kInk, kLeaf);
}

void cssBorder(QPainter& p) {
    boxModel(p, Qt::transparent, kInk, kPaper);
    pen(p, kBlue, 2);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2, 2, 12, 12));
    pen(p, kInk);
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
}

void cssGeneral(QPainter& p) {
    box(p, QRectF(2.5, 8.5, 11, 6), kSky, kBlue);
    pen(p, kInk);
    p.drawLine(QPointF(4, 4.5), QPointF(12, 4.5));
    arrowHead(p, QPointF(1, 4.5), QPointF(4.5, 4.5), kInk);
    arrowHead(p, QPointF(15, 4.5), QPointF(11.5, 4.5), kInk);
}

void cssBackground(QPainter& p) {
    box(p, QRectF(5.5, 5.5, 9, 9), kRed);
    box(p, QRectF(1.5, 1.5, 9, 9), kSky);
}

void cssClass(QPainter& p) {
    box(p, QRectF(1.5, 1.5, 13, 3), kSky, kBlue);
    box(p, QRectF(1.5, 6.5, 5, 3), kSand, kOrange);
    box(p, QRectF(8.5, 6.5, 6, 3), kSand, kOrange);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(3, 13), 1.3, 1.3);
    textLines(p, 6.5, {{13.0, 14.5}}, kInk);
}

void jsDialog(QPainter& p) {
    window(p, QRectF(0.5, 1.5, 15, 13));
    pen(p, kInk);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF({QPointF(5, 5.5), QPointF(8, 11.5), QPointF(2, 11.5)}));
    pen(p, kInk, 1);
    p.drawLine(QPointF(5, 7.5), QPointF(5, 9.5));
    box(p, QRectF(9.5, 9.5, 4, 2.5), kSilver, kGrey);
}

void jsClock(QPainter& p) {
    pen(p, kInk, 1);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(8, 8);
        p.rotate(90 * i);
        p.drawLine(QPointF(0, -5.5), QPointF(0, -4.5));
        p.restore();
    }
    pen(p, kInk, 1.5);
    p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
    pen(p, kRed, 1.5);
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
}

void jsScroller(QPainter& p) {
    box(p, QRectF(0.5, 3.5, 15, 6), kPaper);
    textLines(p, 2.5, {{6.5, 6.5}}, kInk);
    textLines(p, 8.5, {{6.5, 13.5}}, kInk);
    pen(p, kBlue, 1.5);
    p.drawLine(QPointF(5, 13), QPointF(14, 13));
    arrowHead(p, QPointF(1.5, 13), QPointF(5.5, 13), kBlue);
}

void pointer(QPainter& p, QPointF at) {
    pen(p, kInk, 1);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF({at, at + QPointF(0, 8), at + QPointF(2, 6), at + QPointF(3.5, 9),
                             at + QPointF(5, 8.3), at + QPointF(3.5, 5.5), at + QPointF(6, 5.5)}));
}

void jsMouseOver(QPainter& p) {
    p.fillRect(QRectF(0.5, 1.5, 11, 5), kYellow);
    textLines(p, 2, {{4.0, 10}}, kBlue);
    pointer(p, QPointF(8.5, 5.5));
}

void jsNavigator(QPainter& p) {
    box(p, QRectF(0.5, 4.5, 15, 7), kPaper);
    textLines(p, 2.5, {{8.0, 7.5}}, kInk);
    box(p, QRectF(10.5, 5.5, 4, 5), kSilver, kGrey);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(11, 7), QPointF(14, 7), QPointF(12.5, 9)}));
}

void jsMultiFrame(QPainter& p) {
    window(p, QRectF(0.5, 0.5, 15, 15));
    pen(p, kInk);
    p.drawLine(QPointF(7.5, 3), QPointF(7.5, 15));
    p.drawLine(QPointF(7.5, 9.5), QPointF(15, 9.5));
    pen(p, kBlue, 1.2);
    p.drawLine(QPointF(3, 9), QPointF(8.5, 6));
    p.drawLine(QPointF(3, 9), QPointF(8.5, 12.5));
    arrowHead(p, QPointF(12, 5.5), QPointF(9, 6), kBlue);
    arrowHead(p, QPointF(12, 12.5), QPointF(9, 12.5), kBlue);
}

void jsBrowserCheck(QPainter& p) {
    window(p, QRectF(0.5, 0.5, 13, 11));
    textLines(p, 2.5, {{6.5, 10.5}, {8.5, 8.5}});
    tick(p, QPointF(11.5, 12));
}

void page(QPainter& p, const QRectF& r) {
    pen(p, kInk);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF({r.topLeft(), r.topRight() - QPointF(3, 0), r.topRight() + QPointF(0, 3),
                             r.bottomRight(), r.bottomLeft()}));
}

void jsDocWrite(QPainter& p) {
    page(p, QRectF(1.5, 0.5, 10, 15));
    textLines(p, 3.5, {{4.5, 8.5}, {7.5, 9.5}, {10.5, 6.5}});
    pen(p, kInk, 3.6);
    p.drawLine(QPointF(8, 12.5), QPointF(14.5, 6));
    pen(p, kOrange, 2.2);
    p.drawLine(QPointF(8.5, 12), QPointF(14.5, 6));
    pen(p, kInk, 1);
    p.drawLine(QPointF(6.8, 13.8), QPointF(7.6, 13));
}

void jsValidation(QPainter& p) {
    box(p, QRectF(0.5, 0.5, 13, 12), kSilver, kGrey);
    textInput(p, 2.5, 2.5, 9);
    textInput(p, 2.5, 7.5, 9);
    tick(p, QPointF(12, 12));
}

void jsRollover(QPainter& p) {
    box(p, QRectF(0.5, 0.5, 10, 8), kSilver, kGrey);
    landscape(p, QRectF(4.5, 5.5, 11, 9));
}

void jsBanner(QPainter& p) {
    landscape(p, QRectF(0.5, 2.5, 15, 8));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 0 ? kBlue : kGrey);
        p.drawEllipse(QPointF(5 + 3 * i, 13.5), 1.1, 1.1);
    }
}

void jsCookie(QPainter& p) {
    pen(p, kBrown, 1);
    p.setBrush(kCaramel);
    p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (QPointF chip : {QPointF(5.5, 5.5), QPointF(10, 4.5), QPointF(8.5, 8.5), QPointF(4.8, 10.5),
                         QPointF(11, 11)})
        p.drawEllipse(chip, 1.1, 1.0);
}

void internetReady(QPainter& p) {
    pen(p, kBlue, 1);
    p.setBrush(kSky);
    p.drawEllipse(QPointF(7, 7), 6.2, 6.2);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(7, 7), 2.6, 6.2);
    p.drawLine(QPointF(0.8, 7), QPointF(13.2, 7));
    tick(p, QPointF(11.5, 12));
}

// The pictures of the commands that the icon theme has no name for.
const platform::DrawnPicture kDrawn[] = {
    {"html-break", htmlBreak},         {"html-rule", htmlRule},
    {"html-list", htmlList},           {"html-anchor", htmlAnchor},
    {"html-mail-link", htmlMailLink},  {"html-frames", htmlFrames},
    {"html-table", htmlTable},         {"html-form", htmlForm},
    {"html-meta", htmlMeta},           {"css-font", cssFont},
    {"css-text", cssText},             {"css-margin", cssMargin},
    {"css-padding", cssPadding},       {"css-border", cssBorder},
    {"css-general", cssGeneral},       {"css-background", cssBackground},
    {"css-class", cssClass},           {"js-dialog", jsDialog},
    {"js-clock", jsClock},             {"js-scroller", jsScroller},
    {"js-mouse-over", jsMouseOver},    {"js-navigator", jsNavigator},
    {"js-multi-frame", jsMultiFrame},  {"js-browser-check", jsBrowserCheck},
    {"js-document-write", jsDocWrite}, {"js-validation", jsValidation},
    {"js-rollover", jsRollover},       {"js-banner", jsBanner},
    {"js-cookie", jsCookie},           {"internet-ready", internetReady},
};

} // namespace

QIcon commandIcon(const QString& name) {
    return platform::commandIcon(name, kDrawn);
}

// A Q drawn from shapes, a ring and its tail, not set in a font: the icon
// comes out the same on every machine that builds it, fonts or none.
void paintProgramIcon(QPainter& p, int size) {
    const QColor navy(0, 0, 128);
    platform::paintRoundedTile(p, size, navy.lighter(135), navy.darker(115), navy.darker(160));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = size / 16.0;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.9 * u));
    p.drawEllipse(QPointF(8 * u, 7.6 * u), 4.1 * u, 4.5 * u);
    p.setPen(QPen(Qt::white, 2 * u, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(9.2 * u, 9.4 * u), QPointF(12.4 * u, 13.2 * u));
    p.restore();
}

QPixmap programIcon(int size) {
    return platform::paintedSquare(size, paintProgramIcon);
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

QPixmap splashBanner() {
    return banner(kSplashBannerSize.width(), kSplashBannerSize.height());
}

QPixmap splashPicture() {
    // Held uncompressed in the program and read in place: unpacking or
    // copying the pixels costs more than the rest of the splash.
    const QResource resource(QStringLiteral(":/frame/splash.rgb32"));
    const QSize size = kSplashBannerSize;
    if (resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != qsizetype(size.width()) * size.height() * 4)
        return QPixmap();
    const QImage image(resource.data(), size.width(), size.height(), size.width() * 4, QImage::Format_RGB32);
    // The pixmap goes on reading the bytes it was made from, which live as
    // long as the program; rows that are not word-aligned are copied.
    return QPixmap::fromImage(quintptr(resource.data()) % 4 == 0 ? image : image.copy());
}

QPixmap sidePicture() {
    QPixmap pm(kSidePictureSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF strip(8, 4, kSidePictureSize.width() - 16, kSidePictureSize.height() - 8);
    QLinearGradient g(strip.topLeft(), strip.bottomLeft());
    g.setColorAt(0, QColor(0, 0, 96));
    g.setColorAt(1, QColor(0, 96, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(strip, 12, 12);
    // The wizard's title stands at the top, so the program's mark keeps to
    // the foot: its icon, and its name under it.
    const int icon = 56;
    const QRectF name(kSideLogo.left() + 4, kSideLogo.bottom() - 15, kSideLogo.width() - 8, 14);
    p.drawPixmap(QPointF((kSidePictureSize.width() - icon) / 2.0, name.top() - 4 - icon), programIcon(icon));
    p.setFont(fittedFont(QStringLiteral("Quillomatic"), name, 14));
    p.setPen(Qt::white);
    p.drawText(name, Qt::AlignCenter, QStringLiteral("Quillomatic"));
    return pm;
}

} // namespace artwork
