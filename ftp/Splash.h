#pragma once

#include <QWidget>

namespace tovrix {

// The start-up picture, shown for two seconds before the main window.
class TFormSplash : public QWidget {
    Q_OBJECT
public:
    TFormSplash();
};

} // namespace tovrix
