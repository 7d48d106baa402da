#pragma once

#include "platform/Help.h"

#include <QString>

// Quillomatic's help file; platform::Help finds its pages beside the program.
inline const QString kHelpFile = QStringLiteral("Quil3help.hlp");

// What a dialog's Help button does: opens the help at the dialog's topic id
// (one of the "IDH_" ids).
inline void ShowHelpTopic(const QString& topicId) {
    platform::Help::instance().showTopic(kHelpFile, topicId);
}
