/*
 * Draws a QLabel's text on one line, cut in the middle to fit, while asking the layout for no
 * width at all. shownText is the one place the cut is worked out. paintEvent draws it, and the
 * tooltip handler compares it with the whole visible text to decide whether a tooltip is needed.
 */
#include "platform/ElidedLabel.h"

#include "platform/VisibleText.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace platform {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // Plain text, so a name or path that holds tags is drawn as typed rather than read as markup.
    setTextFormat(Qt::PlainText);
    // Ignored horizontally: the layout may give the label any width, down to zero, whatever
    // sizeHint says.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(visibleText(text()), Qt::ElideMiddle, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
    return QSize(0, QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const {
    return QSize(0, QLabel::minimumSizeHint().height());
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString whole = visibleText(text());
        // A tooltip takes markup where it finds some: the text goes escaped.
        if (shownText() != whole)
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               QStringLiteral("<p style=\"white-space:pre\">") + whole.toHtmlEscaped()
                                   + QStringLiteral("</p>"),
                               this);
        else
            QToolTip::hideText();
        // Returning true even when no tooltip is shown keeps QLabel from showing a tooltip of its
        // own.
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    // QFrame rather than QLabel: the label's own painting would draw the uncut text, so only the
    // frame is drawn here.
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

} // namespace platform
