#pragma once

#include "frame/CustomSlots.h"

// Set Custom JavaScript: the caption and the script text of the twelve
// custom JavaScript buttons.
class TFormCustomJ : public CustomSlotsDialog {
    Q_OBJECT
public:
    explicit TFormCustomJ(QWidget* parent = nullptr);
};
