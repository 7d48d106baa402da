#pragma once

#include "jswiz/ScriptWizard.h"

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace jswiz {

struct ValidationAnswers {
    enum Method { Empty, Text, Numbers, Email, MethodCount };
    struct Check {
        QString field;
        Method method;
    };
    QString form;
    QList<Check> checks;                     // in the list's order
    std::array<QString, MethodCount> alerts; // the author's alert texts; "" for the default
};

// The method's text in the list, also what Finish reads back: "Method = Empty" ...
QString methodText(ValidationAnswers::Method method);
// The attribute that makes the form run the check when it is submitted.
inline const QString kValidateAttribute = QStringLiteral(" onSubmit=\"return Validate();\"");

// What the author is told about a missing entry; "" when nothing is missing.
QString missingValidationEntry(const ValidationAnswers& answers);
// Validate() with a check for each field, and the check functions it uses.
ScriptOutput buildValidationScript(const ValidationAnswers& answers);

} // namespace jswiz

// The Form Validation Wizard: a script that checks a form's fields when it
// is submitted, hooked to the form.
class TFormValidWiz : public jswiz::ScriptWizard, public FieldNameReceiver {
    Q_OBJECT
public:
    explicit TFormValidWiz(EditorServices& editor, QWidget* parent = nullptr);

    QLineEdit* EditForm;
    QPushButton* ButFind;
    QTableWidget* Grid1;
    QRadioButton* RadioEmpty;
    QRadioButton* RadioText;
    QRadioButton* RadioNumbers;
    QRadioButton* RadioEmail;
    QPushButton* ButAdd;
    QLineEdit* EditMempty;
    QLineEdit* EditMtext;
    QLineEdit* EditMnumbers;
    QLineEdit* EditMemail;

    // A field name found in the page, into the next row of the list.
    void AddFieldName(const QString& name) override;

    jswiz::ValidationAnswers answers() const;

protected:
    void FinishBClick() override;

private:
    void ButFindClick();
    void ButAddClick();
};
