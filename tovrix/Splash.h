#pragma once

#include "platform/SplashWindow.h"

namespace tovrix {

// The start-up picture, shown for two seconds before the main window.
class TFormSplash : public platform::SplashWindow {
    Q_OBJECT
public:
    TFormSplash();
};

} // namespace tovrix
