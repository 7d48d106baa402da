/*
 * Builds JavaScript that makes an object, either as an object initialiser or as a constructor
 * function followed by a new instance assigned to a variable. values() copies the name, the chosen
 * form, the variable and four property/value rows into an ObjectValues. objectRefusal and
 * objectText work on that struct alone, and compose passes them to composeFrom. RadioClick enables
 * the variable box only for the constructor form, and FormShow empties the text boxes but leaves
 * the chosen form as it was.
 */
#include "jstree/Java3.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jstree {

// The name is checked first, so when both name and variable are empty the name message is
// returned. The variable matters only in the constructor form.
QString objectRefusal(const ObjectValues& v) {
    if (v.name.isEmpty())
        return QStringLiteral("You must provide a name for the Object.");
    if (v.constructor && v.variable.isEmpty())
        return QStringLiteral("For a constructor, you need to provide a variable");
    return {};
}

QString objectText(const ObjectValues& v) {
    QStringList pairs, parameters, arguments;
    QString assignments;
    // Rows are walked in order. A row whose property is empty is skipped whole, even if its value
    // is filled, and the lists grow together, so parameters and arguments line up by position.
    for (size_t k = 0; k < v.properties.size(); ++k) {
        const QString& property = v.properties[k];
        if (property.isEmpty())
            continue;
        pairs << property + QLatin1Char(':') + v.values[k];
        parameters << property;
        arguments << v.values[k];
        // Each assignment is indented by eight spaces inside the constructor body.
        assignments += QLatin1String("        this.") + property + QLatin1String(" = ") + property
                       + QLatin1String(";\r\n");
    }
    const QChar comma(QLatin1Char(','));
    // Example: name car with rows make/"Ford" and year/1999 gives car = {make:"Ford",year:1999}
    // with no semicolon. With no filled rows it gives car = {}.
    if (!v.constructor)
        return v.name + QLatin1String(" = {") + pairs.join(comma) + QLatin1String("}\r\n");
    // With variable c, the same rows give function car(make,year){ with one this.make = make; line
    // per row, a closing brace, a blank line, then c = new car("Ford",1999);
    return QLatin1String("function ") + v.name + QLatin1Char('(') + parameters.join(comma)
           + QLatin1String("){\r\n") + assignments + QLatin1String("}\r\n\r\n") + v.variable
           + QLatin1String(" = new ") + v.name + QLatin1Char('(') + arguments.join(comma)
           + QLatin1String(");\r\n");
}

TFormJava3::TFormJava3(QWidget* parent) : BuilderDialog(parent) {
    LabelTop = newInstruction(this, "LabelTop",
                              "There are 2 ways you can create an object. Choose the appropriate method and "
                              "then fill in the applicable fields. There are places for 4 properties and their "
                              "values for the object.");
    EditName = named(new QLineEdit(this), "EditName");
    EditVar = named(new QLineEdit(this), "EditVar");
    // Both radios have the dialog as parent, which makes them exclusive of each other.
    Radio1 = named(new QRadioButton(QStringLiteral("Object Initializer (JavaScript 1.2 or Later)"), this), "Radio1");
    Radio2 = named(new QRadioButton(QStringLiteral("Constructor (JavaScript 1.1 or Earlier)"), this), "Radio2");
    Label11 = newNote(this, "Label11", "Note: Enclose literal values in quotes!");

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    auto* grid = new QGridLayout;
    grid->addWidget(newLabel(this, "Label1", "Object Name:", right), 0, 0);
    grid->addWidget(EditName, 0, 1);
    grid->addWidget(Radio1, 0, 2, 1, 2);
    grid->addWidget(newLabel(this, "Label2", "Variable holder:", right), 1, 0);
    grid->addWidget(EditVar, 1, 1);
    grid->addWidget(Radio2, 1, 2, 1, 2);
    grid->addWidget(Label11, 2, 2, 1, 2);
    const char* propertyLabels[] = {"Label3", "Label4", "Label5", "Label6"};
    const char* propertyTexts[] = {"Property #1:", "Property #2:", "Property #3:", "Property #4:"};
    const char* valueLabels[] = {"Label7", "Label8", "Label9", "Label10"};
    const char* valueTexts[] = {"Value #1:", "Value #2:", "Value #3:", "Value #4:"};
    const char* propertyNames[] = {"EditP1", "EditP2", "EditP3", "EditP4"};
    const char* valueNames[] = {"EditV1", "EditV2", "EditV3", "EditV4"};
    for (int k = 0; k < 4; ++k) {
        EditP[size_t(k)] = named(new QLineEdit(this), propertyNames[k]);
        EditV[size_t(k)] = named(new QLineEdit(this), valueNames[k]);
        grid->addWidget(newLabel(this, propertyLabels[k], propertyTexts[k], right), 3 + k, 0);
        grid->addWidget(EditP[size_t(k)], 3 + k, 1);
        grid->addWidget(newLabel(this, valueLabels[k], valueTexts[k], right), 3 + k, 2);
        grid->addWidget(EditV[size_t(k)], 3 + k, 3);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* column = new QVBoxLayout;
    column->addWidget(LabelTop);
    column->addLayout(grid);
    column->addLayout(buttonRow({"ButtonHelp", "ButtonOK", "ButtonCancel"}, "IDH_objectNewobject", ButtonHelp,
                                ButtonOK, ButtonCancel));
    setUp("FormJava3", "Create an Object", column);

    // This runs before RadioClick is connected, so the variable box's disabled state is set and
    // painted by hand here.
    Radio1->setChecked(true);
    EditVar->setEnabled(false);
    paintByState(*EditVar);
    // Only Radio1 is connected. Checking Radio2 always unchecks Radio1, whose toggled signal then
    // runs RadioClick.
    connect(Radio1, &QRadioButton::toggled, this, &TFormJava3::RadioClick);

    QList<QWidget*> order = {EditName, EditVar};
    for (QLineEdit* edit : EditP)
        order << edit;
    for (QLineEdit* edit : EditV)
        order << edit;
    chainTabOrder(order << ButtonOK << ButtonCancel << ButtonHelp << Radio1 << Radio2);
}

ObjectValues TFormJava3::values() const {
    ObjectValues v;
    v.name = EditName->text();
    v.constructor = Radio2->isChecked();
    // The variable is read even when its box is disabled; objectText uses it only in the
    // constructor form.
    v.variable = EditVar->text();
    for (size_t k = 0; k < EditP.size(); ++k) {
        v.properties[k] = EditP[k]->text();
        v.values[k] = EditV[k]->text();
    }
    return v;
}

QString TFormJava3::compose() { return composeFrom(values(), objectRefusal, objectText); }

// The form and the state of EditVar stay as the author left them.
void TFormJava3::FormShow() {
    EditName->clear();
    EditVar->clear();
    // Both columns of every row are emptied, so no row from an earlier use carries over.
    for (size_t k = 0; k < EditP.size(); ++k) {
        EditP[k]->clear();
        EditV[k]->clear();
    }
    EditName->setFocus();
}

// Only the constructor form takes a variable; what was typed there stays.
void TFormJava3::RadioClick() {
    EditVar->setEnabled(Radio2->isChecked());
    paintByState(*EditVar);
}

} // namespace jstree
