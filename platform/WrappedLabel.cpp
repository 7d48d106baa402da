/*
 * A plain-text wrapping label whose size hint pairs the least width the label needs with QLabel's
 * wrapped height.
 */
#include "platform/WrappedLabel.h"

namespace platform {

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QSize WrappedLabel::sizeHint() const {
    return {minimumSizeHint().width(), QLabel::sizeHint().height()};
}

} // namespace platform
