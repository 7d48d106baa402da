#pragma once

#include "jswiz/ScriptWizard.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jswiz {

struct MouseAnswers {
    bool imageLink = false; // else a text link
    QString over, out;      // the status texts, as typed
    QString url;
    bool toFrame = false;
    QString target;
    TriggerFields fields; // text, image, width, height, alt
};

// The link whose mouse-over and mouse-out handlers set the status bar.
QString buildMouseLink(const MouseAnswers& answers);

} // namespace jswiz

// The MouseOver Wizard: a text or image link at the caret that shows a
// message in the status bar while the pointer is over it.
class TFormMouseWiz : public jswiz::TriggerWizard {
    Q_OBJECT
public:
    explicit TFormMouseWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioText;
    QRadioButton* RadioImg;
    QLineEdit* EditOver;
    QLineEdit* EditOut;
    QComboBox* ComboURL;
    QPushButton* ButBrowse;
    QCheckBox* CheckFrame;
    QLineEdit* EditFrame;

    jswiz::MouseAnswers answers() const;

protected:
    void SetControls() override;
    void FinishBClick() override;
};
