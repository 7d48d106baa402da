#pragma once

#include "jswiz/ScriptWizard.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jswiz {

struct WindowAnswers {
    enum class Start { OnLoad, Trigger };
    // The window's features in the order window.open gets them.
    enum Bar { Toolbar, Location, Directories, Status, Menubar, Scrollbars, Resizable, CopyHistory, BarCount };
    enum Size { Width, Height, ScreenX, ScreenY, InnerWidth, InnerHeight, OuterWidth, OuterHeight, SizeCount };
    Start start = Start::OnLoad;
    Trigger trigger = Trigger::TextLink;
    std::array<bool, BarCount> bars{};
    std::array<QString, SizeCount> sizes; // as typed; written when not empty
    QString url, windowName, variable, function;
    TriggerFields fields;
};

// "toolbar,location,width=300": the checked bars, then the sizes given.
QString windowFeatures(const WindowAnswers& answers);
// What the author is told about a missing name; "" when nothing is missing.
QString missingWindowName(const WindowAnswers& answers);
// The function that opens the window, and its call or trigger.
ScriptOutput buildWindowScript(const WindowAnswers& answers);

} // namespace jswiz

// The New Window Wizard: a function that opens a URL in a new window with
// the chosen features, started with the page or from a link or button.
class TFormWinWiz : public jswiz::TriggerWizard {
    Q_OBJECT
public:
    explicit TFormWinWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioLoad;
    QRadioButton* RadioLink;
    QRadioButton* RadioImage;
    QRadioButton* RadioButton;
    QGroupBox* GroupBox4;
    QCheckBox* TbBox;
    QCheckBox* LocBox;
    QCheckBox* DirBox;
    QCheckBox* StatBox;
    QCheckBox* MenuBox;
    QCheckBox* ScrollBox;
    QCheckBox* CopyBox;
    QCheckBox* ResizeBox;
    QLineEdit* EditWW;
    QLineEdit* EditWH;
    QLineEdit* EditX;
    QLineEdit* EditY;
    QGroupBox* GroupBox5;
    QLineEdit* EditIH;
    QLineEdit* EditIW;
    QLineEdit* EditOH;
    QLineEdit* EditOW;
    QComboBox* ComboURL;
    QPushButton* ButBrowse;
    QLineEdit* EditWinName;
    QLineEdit* EditVar;
    QLineEdit* EditFunction;

    jswiz::WindowAnswers answers() const;

protected:
    void FormShow() override;
    void SetControls() override;
    void FinishBClick() override;
};
