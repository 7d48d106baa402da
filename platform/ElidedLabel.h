#pragma once

#include <QLabel>

namespace platform {

// A one-line label for a name, a path or a reply: plain text, with its
// control and format characters made visible, cut in the middle with "…"
// where it is wider than the label. Its text never makes it (nor the
// window around it) wider; text() stays the whole text, which the tooltip
// shows when it is cut.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as drawn at the label's present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
