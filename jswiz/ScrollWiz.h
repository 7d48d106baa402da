#pragma once

#include "jswiz/ScriptWizard.h"

#include <array>

class QLineEdit;
class QRadioButton;

namespace jswiz {

struct ScrollAnswers {
    int kind = 1; // 1 simple endless, 2 simple counted, 3 typing endless, 4 typing counted
    bool inStatusBar = true;
    QString delay = QStringLiteral("100"), repetitions = QStringLiteral("5"); // as typed
    std::array<QString, 5> messages;
};

// What the author is told when an entry the script needs is missing; ""
// when none is.
QString missingScrollEntry(const ScrollAnswers& answers);
// The scroll script, started with the page, and its text box.
ScriptOutput buildScrollScript(const ScrollAnswers& answers);

} // namespace jswiz

// The Scroller Wizard: up to five messages that scroll or are typed in the
// status bar or a text box.
class TFormScrollWiz : public jswiz::ScriptWizard {
    Q_OBJECT
public:
    explicit TFormScrollWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioSimpInf;
    QRadioButton* RadioSimpCount;
    QRadioButton* RadioTypeInf;
    QRadioButton* RadioTypeCount;
    QRadioButton* RadioStat;
    QRadioButton* RadioTextbox;
    QLineEdit* EditDelay;
    QLineEdit* EditRep;
    QLineEdit* EditMsg1;
    QLineEdit* EditMsg2;
    QLineEdit* EditMsg3;
    QLineEdit* EditMsg4;
    QLineEdit* EditMsg5;

    jswiz::ScrollAnswers answers() const;

protected:
    void SetControls() override;
    void FinishBClick() override;
};
