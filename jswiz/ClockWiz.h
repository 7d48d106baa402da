#pragma once

#include "jswiz/ScriptWizard.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace jswiz {

struct ClockAnswers {
    bool seconds = false, weekday = false;
    QString dateForm;                    // "", "short" or "long"
    QString display = QStringLiteral("stat"); // "stat", "text", "button", "alink", "aimage", "abutton"
    TriggerFields fields;                // for the alert kinds
};

// The clock script, started with the page, and its box, button or trigger.
ScriptOutput buildClockScript(const ClockAnswers& answers);

} // namespace jswiz

// The Clock Wizard: a clock in the status bar, a text box or on a button,
// or ready for an alert box that a link or button opens.
class TFormClockWiz : public jswiz::TriggerWizard {
    Q_OBJECT
public:
    explicit TFormClockWiz(EditorServices& editor, QWidget* parent = nullptr);

    QCheckBox* CheckSecond;
    QCheckBox* CheckDay;
    QGroupBox* GroupDate;
    QCheckBox* CheckDate;
    QRadioButton* RadioShort;
    QRadioButton* RadioLong;
    QRadioButton* RadioStat;
    QRadioButton* RadioText;
    QRadioButton* RadioButton;
    QRadioButton* RadioALink;
    QRadioButton* RadioAImage;
    QRadioButton* RadioAButton;

    jswiz::ClockAnswers answers() const;

protected:
    void FormShow() override;
    void SetControls() override;
    void FinishBClick() override;
};
