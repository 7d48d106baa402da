#pragma once

#include <QWidget>

// The start-up picture, shown while the program builds its windows.
class TFormSplash : public QWidget {
    Q_OBJECT
public:
    TFormSplash();
};
