/*
 * Draws Tovrix's pictures at run time: the program icon, the splash banner, five toolbar pictures,
 * and the file-list icons taken from the theme. The toolbar painters draw with coordinates inside
 * a 16 by 16 square and are handed to platform::commandIcon by name; other names are left to that
 * function. programIcon paints through paintProgramIcon via platform::paintedSquare, and banner
 * reuses programIcon, so the icon looks the same wherever it appears.
 */
#include "tovrix/Artwork.h"

#include "platform/Icons.h"

#include <QApplication>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

namespace tovrix::artwork {

namespace {

const QColor kDeep(0, 72, 80);
const QColor kLight(0, 150, 150);

// The largest bold font, up to maxPixels, whose text fits into width.
QFont fittedFont(const QString& text, qreal width, int maxPixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    // Steps down one pixel at a time from maxPixels until the text's advance fits width. If even 7
    // px is too wide, the loop ends with 7 px set and the text may overflow. If maxPixels is 6 or
    // less, the loop never runs and no pixel size is set.
    for (int px = maxPixels; px > 6; --px) {
        font.setPixelSize(px);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

const QColor kInk(46, 52, 54);
const QColor kItem(52, 101, 164);

// An item of a list: a small square picture, and its caption as a line.
void listItem(QPainter& p, qreal x, qreal y, qreal box, qreal caption) {
    p.fillRect(QRectF(x, y, box, box), kItem);
    // A caption of zero or less draws only the square.
    if (caption > 0)
        p.fillRect(QRectF(x + box + 1, y + box / 2 - 0.5, caption, 1.5), kInk);
}

void drawLargeIcons(QPainter& p) {
    // Four tiles in a 2 by 2 grid, at x 2 and 9 and y 1 and 9, each a 5 by 4 picture with a
    // caption bar beneath it.
    for (qreal x : {2.0, 9.0})
        for (qreal y : {1.0, 9.0}) {
            p.fillRect(QRectF(x, y, 5, 4), kItem);
            p.fillRect(QRectF(x, y + 5, 5, 1.5), kInk);
        }
}

void drawSmallIcons(QPainter& p) {
    // Two columns of three small items, each with a short caption.
    for (qreal y : {2.0, 7.0, 12.0}) {
        listItem(p, 1, y, 3, 3);
        listItem(p, 9, y, 3, 3);
    }
}

void drawRows(QPainter& p) {
    // One column of three items whose captions run 9 wide, like a list of rows.
    for (qreal y : {2.0, 7.0, 12.0})
        listItem(p, 2, y, 3, 9);
}

void drawDetails(QPainter& p) {
    // A header bar across the top, then three rows, each with an item and a second-column bar
    // starting at x 11.
    p.fillRect(QRectF(1, 1, 14, 2), kInk);
    for (qreal y : {5.0, 9.0, 13.0}) {
        listItem(p, 1, y, 2.5, 5);
        p.fillRect(QRectF(11, y + 0.75, 4, 1.5), kInk);
    }
}

void drawRename(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    // Half-pixel offsets put the 1-pixel pen on pixel centres, so the border stays sharp.
    p.drawRect(QRectF(0.5, 4.5, 15, 7));
    p.fillRect(QRectF(2.5, 7.25, 6, 1.5), kItem);
    // The text caret where the new name is typed.
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(11, 2), QPointF(11, 14));
    p.drawLine(QPointF(9.5, 2), QPointF(12.5, 2));
    p.drawLine(QPointF(9.5, 14), QPointF(12.5, 14));
}

} // namespace

QIcon commandIcon(const QString& name) {
    // Built once on first call; each name must match the icon name given in the command table's
    // button rows.
    static const platform::DrawnPicture kDrawn[] = {
        {"list-large-icons", drawLargeIcons}, {"list-small-icons", drawSmallIcons},
        {"list-rows", drawRows},              {"list-details", drawDetails},
        {"file-rename", drawRename},
    };
    return platform::commandIcon(name, kDrawn);
}

QPixmap programIcon(int size) {
    return platform::paintedSquare(size, paintProgramIcon);
}

void paintProgramIcon(QPainter& p, int size) {
    // The tile is painted first and the arrows on top; save and restore keep the pen, brush and
    // antialiasing changes from reaching the caller's painter.
    platform::paintRoundedTile(p, size, kLight, kDeep, kDeep.darker(150));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Two arrows, up and down: the program moves files both ways.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // u is a sixteenth of size; for size 32, u is 2, and the up arrow's tip lands at (13, 6).
    const qreal u = size / 16.0;
    const QPointF up[] = {{4 * u, 7 * u}, {6.5 * u, 3 * u}, {9 * u, 7 * u}};
    const QPointF down[] = {{7 * u, 9 * u}, {12 * u, 9 * u}, {9.5 * u, 13 * u}};
    p.drawPolygon(up, 3);
    // The up arrow's shaft runs below its head, from 7u to 13u; the down arrow's shaft runs above
    // its head, from 3u to 9u.
    p.drawRect(QRectF(5.5 * u, 7 * u, 2 * u, 6 * u));
    p.drawPolygon(down, 3);
    p.drawRect(QRectF(8.5 * u, 3 * u, 2 * u, 6 * u));
    p.restore();
}

QPixmap banner(int width, int height) {
    // A new QPixmap's content is undefined, and the gradient fill over the whole rect covers it.
    QPixmap pm(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, Qt::black);
    g.setColorAt(1, kDeep);
    p.fillRect(pm.rect(), g);
    // The icon is a third of the height, set 0.15 of the height from the left and centred
    // vertically; for a height of 120, a 40 px icon is drawn at (18, 40).
    const int icon = height / 3;
    p.drawPixmap(QPointF(height * 0.15, (height - icon) / 2.0), programIcon(icon));
    // The text box begins 0.15 of the height past the icon and leaves 0.15 of the height at the
    // right; for 400 by 120 it spans x 76 with width 306.
    const QRectF text(height * 0.3 + icon, 0, width - height * 0.45 - icon, height);
    const QString title = QStringLiteral("Tovrix");
    // The title may grow to two fifths of the height, 48 px at a height of 120; the subtitle below
    // gets half the width and at most a tenth of the height.
    p.setFont(fittedFont(title, text.width(), height * 2 / 5));
    p.setPen(Qt::white);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title);
    const QString sub = QStringLiteral("FTP Client");
    p.setFont(fittedFont(sub, text.width() / 2, height / 10));
    p.setPen(QColor(255, 255, 255, 170));
    // The subtitle sits at bottom right, lifted by an eighth of the height.
    p.drawText(text.adjusted(0, 0, 0, -height / 8.0), Qt::AlignRight | Qt::AlignBottom, sub);
    return pm;
}

QIcon listIcon(ListPicture picture) {
    QStyle* style = QApplication::style();
    switch (picture) {
    case WebFile:
        // Each theme name falls back to the style's standard picture when the theme lacks it.
        return QIcon::fromTheme(QStringLiteral("text-html"), style->standardIcon(QStyle::SP_FileIcon));
    case Folder:
        return QIcon::fromTheme(QStringLiteral("folder"), style->standardIcon(QStyle::SP_DirIcon));
    case PlainFile:
        // Breaks out so the plain-file icon is also what any value outside the enum gets.
        break;
    }
    return QIcon::fromTheme(QStringLiteral("text-x-generic"), style->standardIcon(QStyle::SP_FileIcon));
}

} // namespace tovrix::artwork
