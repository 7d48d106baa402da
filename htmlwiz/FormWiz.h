#pragma once

#include "wizard/WizardFrame.h"

#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace htmlwiz {

struct FormAnswers {
    QString name;         // "" leaves it out
    bool mailto = false;  // the action is an address: "mailto:" goes before it
    QString action;
    QString method = QStringLiteral("POST");
    QString encoding = QStringLiteral("application/x-www-form-urlencoded");
    std::optional<QString> onSubmit, onReset;
    QStringList fields = {QString()}; // one line each, an empty one too
};

// The FORM element: its start tag, each field indented on a line of its
// own, the end tag; CR LF lines.
QString buildForm(const FormAnswers& answers);

} // namespace htmlwiz

// The Form Wizard: a whole form at the caret, its fields made with the
// field dialogs and kept as text that the author may edit.
class TFormWiz : public wizard::WizardFrame {
    Q_OBJECT
public:
    explicit TFormWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioCGI;
    QRadioButton* RadioJava;
    QLineEdit* EditMail;
    QComboBox* ComboMethod;
    QComboBox* ComboENC;
    QCheckBox* CheckSubmit;
    QLineEdit* EditSubmit;
    QCheckBox* CheckReset;
    QLineEdit* EditReset;
    QToolBar* Toolbar;
    QListWidget* Grid1;
    QPushButton* ButEdit;
    QPushButton* ButSave;
    QPushButton* ButDelete;
    QPlainTextEdit* EditAlter;
    QLineEdit* EditName;

    // Opens the field dialog of kind 1 to 12 and adds what it made.
    void GetInput(int kind);
    const QStringList& fields() const { return fields_; }
    htmlwiz::FormAnswers answers() const;

protected:
    void FormShow() override;
    void SetControls() override;
    void FinishBClick() override;

private:
    void ButEditClick();
    void ButSaveClick();
    void ButDeleteClick();
    void showFields();

    QStringList fields_; // the field list's rows, the truth behind Grid1
};
