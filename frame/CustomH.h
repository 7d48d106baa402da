#pragma once

#include "frame/CustomSlots.h"

// Set Custom HTML Buttons: the caption and the before and after texts of
// the twelve custom HTML buttons.
class TFormCustomH : public CustomSlotsDialog {
    Q_OBJECT
public:
    explicit TFormCustomH(QWidget* parent = nullptr);
};
