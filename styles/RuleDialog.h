#pragma once

#include "styles/ValueControls.h"

#include <QDialog>
#include <QString>

#include <vector>

class EditorServices;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace styles {

// What sets one full rule dialog apart from the others.
struct RuleDialogDesc {
    const char* name;      // objectName: "FormFontProp"
    const char* caption;
    const char* helpTopic; // "IDH_fontprop"
    std::vector<ValueControl> controls; // in the order their lines are written
    std::vector<ListSwitch> switches;
};

// The eight dialogs, in the order of the Style Sheets toolbar's buttons:
// font, text, margin, padding, border, general, fore/background and
// classification properties.
const std::vector<RuleDialogDesc>& ruleDialogs();

// A full rule dialog: the author names the selector, fills some of the
// group's values and chooses between the caret and a new STYLE element in
// the page's head. OK writes the whole rule through SetStyle and closes;
// every close ends with the result Rejected and nothing is read back.
class RuleDialog : public QDialog {
    Q_OBJECT
public:
    RuleDialog(EditorServices& editor, const RuleDialogDesc& desc, QWidget* parent = nullptr);

    QLabel* Label3;
    QGroupBox* GroupBox4;
    QRadioButton* RadioSimple;
    QRadioButton* RadioName;
    QLineEdit* EditHTML;
    QLineEdit* EditName;
    QCheckBox* CheckInclude;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    QPushButton* Button3; // Help

    Selector selector() const;
    // The value controls' declarations in writing order, empty ones included.
    QList<Declaration> declarations() const { return values_->declarations(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetClass();
    void Button1Click();
    void SetStyle();

    EditorServices& editor_;
    const RuleDialogDesc& desc_;
    ValueControls* values_;
};

} // namespace styles
