#pragma once

#include <QLabel>

namespace platform {

// A label whose text, shown as it is, wraps to the width its layout gives
// it and takes the height that needs. It asks for no more width than its
// longest word, so that the dialog's other controls, or a least width set
// with setMinimumWidth, decide how wide it is.
class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace platform
