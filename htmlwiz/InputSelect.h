#pragma once

#include "htmlwiz/FormFields.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

// The selection list field: its attributes and its options.
class TFormInputSelect : public htmlwiz::FieldDialog {
    Q_OBJECT
public:
    explicit TFormInputSelect(EditorServices& editor, QWidget* parent = nullptr);

    QListWidget* Grid1; // the option lines
    QLineEdit* EditOpValue;
    QLineEdit* EditOpText;
    QCheckBox* CheckSel;
    QPushButton* Button3; // Add
    QPushButton* Button4; // Delete

protected:
    htmlwiz::FieldAnswers answers() const override;
    void FormShow() override;

private:
    void Button3Click();
    void Button4Click();
    void showOptions();

    QStringList options_;
};
