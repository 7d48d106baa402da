#pragma once

#include "platform/SplashWindow.h"

// The start-up picture, shown while the program builds its windows.
class TFormSplash : public platform::SplashWindow {
    Q_OBJECT
public:
    TFormSplash();
};
