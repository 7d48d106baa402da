#pragma once

#include "jstree/BuilderDialog.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jstree {

// What the conditional-statement builder was given.
struct ConditionValues {
    enum class Statement { If, IfElse, ElseIf, Conditional };
    Statement statement = Statement::If;
    bool multiple = false; // "Multiple Expression": if and if-else test both comparisons
    bool orJoin = false;   // the two comparisons joined by ||, else by &&
    QString variable, value1, value2; // the conditional expression's
    QString if1, op1 = QStringLiteral("=="), con1;
    QString if2, op2 = QStringLiteral("=="), con2;
};

// What the author is told when a field the statement needs is empty; ""
// when none is.
QString conditionRefusal(const ConditionValues& values);
// The statement's skeleton, operands as typed.
QString conditionText(const ConditionValues& values);

// The conditional-statement builder: if, if-else, else-if and the
// conditional expression. Composes the text itself at OK.
class TFormJava9 : public BuilderDialog {
    Q_OBJECT
public:
    explicit TFormJava9(QWidget* parent = nullptr);

    QLabel* Label1;
    QGroupBox* GroupBox1; // statement type
    QRadioButton* RadioIf;
    QRadioButton* RadioElse;
    QRadioButton* RadioElseIf;
    QRadioButton* RadioCond;
    QLineEdit* EditVar;
    QGroupBox* GroupBox2; // second comparison
    QCheckBox* CheckBox1;
    QRadioButton* RadioAnd;
    QRadioButton* RadioOr;
    QLineEdit* EditIf1;
    QComboBox* ComboEval1;
    QLineEdit* EditCon1;
    QLineEdit* EditIf2;
    QComboBox* ComboEval2;
    QLineEdit* EditCon2;
    QLineEdit* EditVal1;
    QLineEdit* EditVal2;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    QLabel* Label11;      // the note on quoting
    QPushButton* Button3; // Help

    ConditionValues values() const;

protected:
    void FormShow() override;
    QString compose() override;

private:
    void SetControls();
    void ColorEdits();
};

} // namespace jstree
