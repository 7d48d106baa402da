/*
 * Builds the skeleton of an if, if-else or else-if statement, or a conditional expression assigned
 * to a variable, from up to two comparisons. Each comparison is a left text, an operator and a
 * right text. values() copies the widgets into a ConditionValues; conditionRefusal and
 * conditionText work on that struct alone, and compose passes them to composeFrom. SetControls
 * enables the boxes that the chosen statement and the Multiple Expression check box use, then
 * repaints the text boxes. It runs from every statement radio and from the check box, after two
 * lambdas that tie the check box to the else-if and conditional choices.
 */
#include "jstree/Java9.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jstree {

using Statement = ConditionValues::Statement;

// The second comparison is required for else-if whatever the check box says, and for if or if-else
// only when multiple is set. A conditional expression never requires it, even with multiple set.
QString conditionRefusal(const ConditionValues& v) {
    const bool second = v.statement == Statement::ElseIf
                        || (v.multiple && v.statement != Statement::Conditional);
    bool filled = !v.if1.isEmpty() && !v.con1.isEmpty();
    if (second)
        filled = filled && !v.if2.isEmpty() && !v.con2.isEmpty();
    // Example: a conditional with if1 x and con1 3 but an empty value2 is refused. The operator is
    // never checked, since it comes from a fixed list.
    if (v.statement == Statement::Conditional)
        filled = filled && !v.variable.isEmpty() && !v.value1.isEmpty() && !v.value2.isEmpty();
    // Only emptiness is tested; the texts themselves are not examined.
    return filled ? QString() : QStringLiteral("You need to fill in all the applicable fields!");
}

QString conditionText(const ConditionValues& v) {
    // Parts are joined with single spaces, so x, > and 3 give "x > 3".
    const QString first = v.if1 + QLatin1Char(' ') + v.op1 + QLatin1Char(' ') + v.con1;
    const QString second = v.if2 + QLatin1Char(' ') + v.op2 + QLatin1Char(' ') + v.con2;
    QString condition = first;
    // The join is used only by if and if-else. The else-if and conditional cases below build from
    // first and second directly.
    if (v.multiple)
        condition += QLatin1String(v.orJoin ? " || " : " && ") + second;
    switch (v.statement) {
    case Statement::If:
        return QLatin1String("if(") + condition + QLatin1String("){\r\n\r\n}\r\n");
    case Statement::IfElse:
        return QLatin1String("if(") + condition + QLatin1String("){\r\n\r\n}else{\r\n\r\n}\r\n");
    // Else-if writes second as its own branch, whatever multiple and orJoin hold.
    case Statement::ElseIf:
        return QLatin1String("if(") + first + QLatin1String("){\r\n\r\n}else if(") + second
               + QLatin1String("){\r\n\r\n}\r\n");
    case Statement::Conditional:
        // Example: variable v, first "x > 3", values "a" and "b" give var v = (x > 3) ? "a" : "b"
        // ; with a space before the semicolon.
        return QLatin1String("var ") + v.variable + QLatin1String(" = (") + first + QLatin1String(") ? ")
               + v.value1 + QLatin1String(" : ") + v.value2 + QLatin1String(" ;\r\n");
    }
    // Reached only for a Statement value outside the four cases.
    return {};
}

TFormJava9::TFormJava9(QWidget* parent) : BuilderDialog(parent) {
    Label1 = newInstruction(this, "Label1",
                            "This dialog will help you create the structure for several decision making "
                            "conditional statements. Choose the type of statement, and fill in the applicable "
                            "fields. To evaluate more than one expression, use the \"and-or\" checkbox and the "
                            "extra fields.");
    Label11 = newNote(this, "Label11", "Note: You must quote literal string expressions!");

    GroupBox1 = named(new QGroupBox(QStringLiteral("Statement Type"), this), "GroupBox1");
    // These four share GroupBox1, so they are exclusive among themselves and apart from the And/Or
    // pair in GroupBox2.
    RadioIf = named(new QRadioButton(QStringLiteral("If Statement"), GroupBox1), "RadioIf");
    RadioElse = named(new QRadioButton(QStringLiteral("If-Else Statement"), GroupBox1), "RadioElse");
    RadioElseIf = named(new QRadioButton(QStringLiteral("Else-If Statement"), GroupBox1), "RadioElseIf");
    RadioCond = named(new QRadioButton(QStringLiteral("Conditional Expression"), GroupBox1), "RadioCond");
    auto* types = new QVBoxLayout(GroupBox1);
    for (QRadioButton* radio : {RadioIf, RadioElse, RadioElseIf, RadioCond})
        types->addWidget(radio);

    GroupBox2 = named(new QGroupBox(QStringLiteral("And - Or -(Multi-expression)"), this), "GroupBox2");
    CheckBox1 = named(new QCheckBox(QStringLiteral("Multiple Expression"), GroupBox2), "CheckBox1");
    RadioAnd = named(new QRadioButton(QStringLiteral("\"And\" expression"), GroupBox2), "RadioAnd");
    RadioOr = named(new QRadioButton(QStringLiteral("\"Or\" expression"), GroupBox2), "RadioOr");
    auto* joins = new QVBoxLayout(GroupBox2);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox1, RadioAnd, RadioOr})
        joins->addWidget(w);

    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addWidget(GroupBox2);
    left->addStretch();

    auto edit = [this](const char* name) { return named(new QLineEdit(this), name); };
    auto operators = [this](const char* name) {
        auto* combo = named(new QComboBox(this), name);
        // Index 0, "==", is what FormShow resets both operator lists to.
        combo->addItems({QStringLiteral("=="), QStringLiteral("!="), QStringLiteral(">="), QStringLiteral("<="),
                         QStringLiteral(">"), QStringLiteral("<")});
        combo->setMaxVisibleItems(6);
        combo->setFocusPolicy(Qt::ClickFocus); // not a tab stop
        return combo;
    };
    EditVar = edit("EditVar");
    EditVal1 = edit("EditVal1");
    EditVal2 = edit("EditVal2");
    EditIf1 = edit("EditIf1");
    ComboEval1 = operators("ComboEval1");
    EditCon1 = edit("EditCon1");
    EditIf2 = edit("EditIf2");
    ComboEval2 = operators("ComboEval2");
    EditCon2 = edit("EditCon2");

    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignBottom;
    auto* fields = new QGridLayout;
    fields->addWidget(newLabel(this, "Label2", "Variable name (Conditional Expression)",
                               Qt::AlignRight | Qt::AlignBottom), 0, 0, 1, 3);
    fields->addWidget(EditVar, 1, 0, 1, 3);
    fields->addWidget(newLabel(this, "Label9", "Value 1", centre), 2, 0);
    fields->addWidget(newLabel(this, "Label10", "Value 2", centre), 2, 1, 1, 2);
    fields->addWidget(EditVal1, 3, 0);
    fields->addWidget(EditVal2, 3, 1, 1, 2);
    // headings is indexed [column][row], so the first comparison gets Label3 to Label5 and the
    // second Label6 to Label8. Headings sit in rows 4 and 6, and their fields in rows 5 and 7.
    const char* headings[][2] = {{"Label3", "Label6"}, {"Label4", "Label7"}, {"Label5", "Label8"}};
    const char* headingTexts[] = {"If", "Evaluation", "Condition"};
    QWidget* const rows[][3] = {{EditIf1, ComboEval1, EditCon1}, {EditIf2, ComboEval2, EditCon2}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            fields->addWidget(newLabel(this, headings[col][row], headingTexts[col], centre), 4 + 2 * row, col);
            fields->addWidget(rows[row][col], 5 + 2 * row, col);
        }
    fields->setColumnStretch(0, 1);
    fields->setColumnStretch(2, 1);
    // The stretch on row 8 keeps the fields packed at the top.
    fields->setRowStretch(8, 1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(fields, 1);

    auto* column = new QVBoxLayout;
    column->addWidget(Label1);
    column->addWidget(Label11);
    column->addLayout(middle);
    column->addLayout(buttonRow({"Button3", "Button1", "Button2"}, "IDH_condition", Button3, Button1, Button2));
    setUp("FormJava9", "If, Else, Else if and Conditional Expressions", column);

    // These are set before any toggled connection exists, so SetControls is called by hand once to
    // set the starting enabled states.
    RadioIf->setChecked(true);
    RadioAnd->setChecked(true);
    SetControls();

    // The type chosen decides what the check box says: else-if always tests
    // two comparisons, the conditional expression one.
    connect(RadioElseIf, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            CheckBox1->setChecked(true);
    });
    connect(RadioCond, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            CheckBox1->setChecked(false);
    });
    // These are connected after the two lambdas, and Qt calls slots in connection order. So when
    // else-if or the conditional is chosen, the check box has already been changed by the time
    // SetControls reads it.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{RadioIf, RadioElse, RadioElseIf, RadioCond,
                                                                       CheckBox1})
        connect(b, &QAbstractButton::toggled, this, &TFormJava9::SetControls);

    chainTabOrder({EditVar, EditVal1, EditVal2, EditIf1, ComboEval1, EditCon1, EditIf2, ComboEval2, EditCon2,
                   Button1, Button2, Button3, RadioIf, RadioElse, RadioElseIf, RadioCond, CheckBox1, RadioAnd,
                   RadioOr});
}

ConditionValues TFormJava9::values() const {
    ConditionValues v;
    // RadioIf has no branch of its own and falls through to If.
    v.statement = RadioElse->isChecked()     ? Statement::IfElse
                  : RadioElseIf->isChecked() ? Statement::ElseIf
                  : RadioCond->isChecked()   ? Statement::Conditional
                                             : Statement::If;
    v.multiple = CheckBox1->isChecked();
    // orJoin is true exactly when RadioAnd is not checked, that is when RadioOr is chosen.
    v.orJoin = !RadioAnd->isChecked();
    v.variable = EditVar->text();
    v.value1 = EditVal1->text();
    v.value2 = EditVal2->text();
    v.if1 = EditIf1->text();
    // The operator is taken as the text shown, so it is written into the statement exactly as
    // listed.
    v.op1 = ComboEval1->currentText();
    v.con1 = EditCon1->text();
    v.if2 = EditIf2->text();
    v.op2 = ComboEval2->currentText();
    v.con2 = EditCon2->text();
    return v;
}

void TFormJava9::FormShow() {
    RadioIf->setChecked(true);
    // setChecked emits toggled only when the state changes, so if RadioIf and the check box were
    // already in this state, nothing else would run SetControls.
    CheckBox1->setChecked(false);
    SetControls();
    RadioAnd->setChecked(true);
    for (QLineEdit* e : {EditVar, EditVal1, EditVal2, EditIf1, EditIf2, EditCon1, EditCon2})
        e->clear();
    EditIf1->setFocus();
    // Both operator lists go back to "==".
    ComboEval1->setCurrentIndex(0);
    ComboEval2->setCurrentIndex(0);
}

void TFormJava9::SetControls() {
    // The variable and the two values are enabled only for the conditional expression.
    const bool conditional = RadioCond->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{EditVar, EditVal1, EditVal2})
        w->setEnabled(conditional);
    // In conditional mode the check box is disabled; RadioCond's lambda has already unchecked it.
    CheckBox1->setEnabled(!conditional);
    // The second row and the And/Or choice follow the check box, not the statement type. Else-if
    // gets them because its lambda checks the box.
    const bool second = CheckBox1->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{EditIf2, ComboEval2, EditCon2, RadioAnd, RadioOr})
        w->setEnabled(second);
    ColorEdits();
}

// All seven text boxes are repainted, including EditIf1 and EditCon1, which no shown code
// disables.
void TFormJava9::ColorEdits() {
    for (QLineEdit* e : {EditVar, EditVal1, EditVal2, EditIf1, EditIf2, EditCon1, EditCon2})
        paintByState(*e);
}

// Texts are read whether or not their box is enabled.
QString TFormJava9::compose() { return composeFrom(values(), conditionRefusal, conditionText); }

} // namespace jstree
