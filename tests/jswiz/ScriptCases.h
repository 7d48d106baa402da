#pragma once

#include "jswiz/ScriptWizard.h"

#include <QList>
#include <QString>

namespace jswiz {
// For QCOMPARE's report.
char* toString(const ScriptOutput& output);
} // namespace jswiz

// What each wizard writes for sample answers: every start (page load,
// page unload, text link, image link, button) and every kind of script a
// wizard offers, for the checks that a real engine makes of them.
struct ScriptSample {
    QString name;
    jswiz::ScriptOutput output; // for the wizards that write through SetScript
    QString inserted;           // for those that insert HTML at the caret
};
QList<ScriptSample> scriptSamples();

// The trigger entries the samples use.
jswiz::TriggerFields sampleFields();
