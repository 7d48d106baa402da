#pragma once

#include "jswiz/ScriptWizard.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jswiz {

struct FrameLinkAnswers {
    struct Row {
        QString frame, url; // as typed
    };
    Trigger trigger = Trigger::TextLink;
    int frames = 1; // rows used, 1 to 3
    std::array<Row, 3> rows;
    QString function;
    TriggerFields fields;
};

// What the author is told about a missing name; "" when nothing is missing.
QString missingFrameLinkName(const FrameLinkAnswers& answers);
// The function that loads each frame, and the link or button that calls it.
ScriptOutput buildFrameLinkScript(const FrameLinkAnswers& answers);

} // namespace jswiz

// The Multiple Frame Links Wizard: one link or button that loads up to
// three frames of the frame set at once.
class TFormMultiFrame : public jswiz::TriggerWizard {
    Q_OBJECT
public:
    explicit TFormMultiFrame(EditorServices& editor, QWidget* parent = nullptr);

    QGroupBox* GroupBox4;
    QRadioButton* RadioText;
    QRadioButton* RadioImg;
    QRadioButton* RadioButton;
    QRadioButton* RadioOne;
    QRadioButton* RadioTwo;
    QRadioButton* RadioThree;
    QLineEdit* EditFunction;
    QLineEdit* EditFrame;
    QComboBox* ComboURL;
    QPushButton* ButBrowse;
    QLineEdit* EditFrame2;
    QComboBox* ComboURL2;
    QPushButton* ButBrowse2;
    QLineEdit* EditFrame3;
    QComboBox* ComboURL3;
    QPushButton* ButBrowse3;

    jswiz::FrameLinkAnswers answers() const;

protected:
    void SetControls() override;
    void FinishBClick() override;
};
