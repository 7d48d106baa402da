/*
 * Builds a Validate() function that checks named fields of one form, plus the check functions it
 * calls, then adds the validating attribute to that form's start tag. The wizard fills a
 * two-column grid: the field names come from the editor's FindFormName, which receives the wizard
 * itself, and are appended through AddFieldName, while ButAddClick stores each row's method.
 * answers() turns rows whose method text matches the table into checks. buildValidationScript
 * writes one block per check, then each used method's check function once, with the author's alert
 * or the default.
 */
#include "jswiz/ValidateWiz.h"

#include "platform/Named.h"
#include "platform/Ui.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace jswiz {

namespace {

using Method = ValidationAnswers::Method;

// Each method: its text in the list, the variable and check function of
// its piece, its default alert, and the check function's text around the
// alert lines ("%1" the first alert line, "%2" the second; the first is
// indented as the function needs).
struct MethodTable {
    const char* text;
    const char* variable;
    const char* check;
    const char* alert;
    int indent; // of the first alert line
    const char* function;
};
// The rows are indexed by Method values. Their order (Empty, Text, Numbers, Email) must match that
// enum, the alerts array and the alert edits on page three. The indent sets how far the first
// alert line moves in; for example, the Email row puts 4 spaces before it.
constexpr MethodTable kMethods[] = {
    {"Method = Empty", "empty", "chkEmpty", "This field is required and must be filled in.", 0,
     "function chkEmpty(field){\r\nif(field==\"\"){\r\n%1return false;\r\n}\r\nreturn true;\r\n}\r\n\r\n"},
    {"Method = Text", "letters", "chkLetters", "This field is required and must contain only letters.", 8,
     "function chkLetters(field){\r\nif(field!=\"\"){\r\n    for (var i = 0; i < field.length; i++){\r\n"
     "    var chr = field.substring(i, i + 1);\r\n        if((chr < \"a\" || \"z\" < chr) && (chr < \"A\" || \"Z\" < chr)){\r\n"
     "%1        return false;\r\n        }\r\n    }\r\n}else{\r\n%2return false;\r\n}\r\nreturn true;\r\n}\r\n\r\n"},
    {"Method = Numbers", "numbers", "chkNumbers", "This field is required and must contain only numbers.", 8,
     "function chkNumbers(field){\r\nif(field!=\"\"){\r\n    for (var i = 0; i < field.length; i++){\r\n"
     "    var chr = field.substring(i, i + 1);\r\n        if (chr < \"0\" || \"9\" < chr){\r\n"
     "%1        return false;\r\n        }\r\n    }\r\n}else{\r\n%2return false;\r\n}\r\nreturn true;\r\n}\r\n\r\n"},
    {"Method = Email", "email", "chkEmail", "This field is required and must contain a valid email address.", 4,
     "function chkEmail(field){\r\nif(field!=\"\"){\r\n    if (field.indexOf(\"@\",0) == -1||field.indexOf(\".\",0) == -1){\r\n"
     "%1    return false;\r\n    }\r\n}else{\r\n%2return false;\r\n}\r\nreturn true;\r\n}\r\n\r\n"},
};

} // namespace

QString methodText(Method method) {
    // The Method value indexes kMethods directly. The same text is written into the grid's second
    // column and compared in answers().
    return QLatin1String(kMethods[method].text);
}

QString missingValidationEntry(const ValidationAnswers& a) {
    // Having no checks is reported before a missing form name.
    if (a.checks.isEmpty())
        return QStringLiteral("You haven't assigned any methods!");
    // "document..field" is no reference.
    if (a.form.isEmpty())
        return QStringLiteral("You must type in the name of the form!");
    return QString();
}

ScriptOutput buildValidationScript(const ValidationAnswers& a) {
    ScriptOutput o;
    o.eventKind = kOther;
    QString s = QStringLiteral("function Validate(){\r\nvar check = true;\r\n");
    // Zero-initialised; it records which check functions the later loop must append.
    std::array<bool, ValidationAnswers::MethodCount> used{};
    for (const ValidationAnswers::Check& c : a.checks) {
        const MethodTable& m = kMethods[c.method];
        // For example, form "Order" and field "Mail" give "document.Order.Mail.", to which value,
        // select() and focus() are appended.
        const QString field = QStringLiteral("document.") + a.form + QLatin1Char('.') + c.field + QLatin1Char('.');
        // Each block returns false at the first failing check, after selecting and focusing that
        // field. Two checks with the same method reuse the same variable name.
        s += QStringLiteral("var ") + QLatin1String(m.variable) + QStringLiteral(" = ") + field
             + QStringLiteral("value;\r\n    if(") + QLatin1String(m.check) + QLatin1Char('(') + QLatin1String(m.variable)
             + QStringLiteral(")==false){\r\n    ") + field + QStringLiteral("select();\r\n    ") + field
             + QStringLiteral("focus();\r\n    return false;\r\n    }\r\n\r\n");
        used[c.method] = true;
    }
    s += QStringLiteral("return check;\r\n}\r\n\r\n");
    // The loop runs in table order, so the functions come out as Empty, Text, Numbers, Email
    // whatever order the checks were added in, and each one appears only once.
    for (int method = 0; method < ValidationAnswers::MethodCount; ++method) {
        if (!used[size_t(method)])
            continue;
        const MethodTable& m = kMethods[method];
        // An empty alert edit falls back to the table's default text for that method.
        const QString text = a.alerts[size_t(method)].isEmpty() ? QLatin1String(m.alert) : a.alerts[size_t(method)];
        const QString alert = QStringLiteral("alert(\"") + text + QStringLiteral("\");\r\n");
        const QString function = QLatin1String(m.function);
        // For example, an indent of 8 puts eight spaces before the first alert line.
        const QString first = QString(m.indent, QLatin1Char(' ')) + alert;
        // One pass over the placeholders: the author's text is not read again.
        s += function.contains(QLatin1String("%2")) ? function.arg(first, alert) : function.arg(first);
    }
    o.scriptCode = s;
    return o;
}

} // namespace jswiz

using jswiz::ValidationAnswers;

TFormValidWiz::TFormValidWiz(EditorServices& editor, QWidget* parent)
    : ScriptWizard(editor, {"FormValidWiz", "Form Validation Wizard", "IDH_validwiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This form will help you create a script that will validate form fields "
                                               "when submitted. Type in the name of the form and click the \"Find Fields\" "
                                               "button."));
    addWide(tab1, {textLabel(QStringLiteral("Quillomatic will validate text, password and textarea fields."))});
    EditForm = edit("EditForm");
    ButFind = named(new QPushButton(QStringLiteral("Find Fields")), "ButFind");
    ButFind->setAutoDefault(false);
    addRow(tab1, QStringLiteral("Form Name:"), EditForm, ButFind);
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Select the field to validate, the method to use and click \"Add Method\" to "
                                               "include the field in the script."));
    // Column 0 holds the field names and column 1 the method text that ButAddClick sets.
    Grid1 = grid("Grid1", 2, 147, 16, false);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    addWide(tab2, {Grid1});
    RadioEmpty = radio("RadioEmpty", QStringLiteral("Make sure field is not empty"));
    RadioText = radio("RadioText", QStringLiteral("Make sure field contains text only"));
    RadioNumbers = radio("RadioNumbers", QStringLiteral("Make sure field contains numbers only"));
    RadioEmail = radio("RadioEmail", QStringLiteral("Make sure field contains email address"));
    exclusive({RadioEmpty, RadioText, RadioNumbers, RadioEmail});
    ButAdd = named(new QPushButton(QStringLiteral("Add Method")), "ButAdd");
    ButAdd->setAutoDefault(false);
    addWide(tab2, {RadioEmpty, RadioText, RadioNumbers, RadioEmail});
    // The Add button goes into a new row of its own, in the third column.
    tab2->addWidget(ButAdd, tab2->rowCount(), 2);

    QGridLayout* tab3 = addPage(QStringLiteral("Type in the message for the alert dialog that will be shown if the fields "
                                               "check invalid. Only use the fields that apply."));
    EditMempty = edit("EditMempty");
    EditMtext = edit("EditMtext");
    EditMnumbers = edit("EditMnumbers");
    EditMemail = edit("EditMemail");
    addRow(tab3, QStringLiteral("Method = Empty:"), EditMempty);
    addRow(tab3, QStringLiteral("Method = Text:"), EditMtext);
    addRow(tab3, QStringLiteral("Method = Numbers:"), EditMnumbers);
    addRow(tab3, QStringLiteral("Method = Email:"), EditMemail);
    addLibraryChoice(tab3);
    endPage(tab3, QStringLiteral("Click finish to build the script."));

    connect(ButFind, &QPushButton::clicked, this, &TFormValidWiz::ButFindClick);
    connect(ButAdd, &QPushButton::clicked, this, &TFormValidWiz::ButAddClick);
    RadioEmpty->setChecked(true);
}

void TFormValidWiz::AddFieldName(const QString& name) {
    // The last row is reused while its name cell is empty. For example, after ButFindClick leaves
    // one empty row, the first name fills row 0 and the second adds row 1.
    int row = Grid1->rowCount() - 1;
    if (!cell(Grid1, row, 0).isEmpty()) {
        Grid1->setRowCount(row + 2);
        ++row;
    }
    setCell(Grid1, row, 0, name);
}

// Each search starts the list afresh.
void TFormValidWiz::ButFindClick() {
    // Clearing the grid down to one empty row lets AddFieldName start filling from row 0.
    Grid1->clearContents();
    Grid1->setRowCount(1);
    Grid1->setCurrentCell(0, 0);
    editor().FindFormName(EditForm->text(), *this);
}

void TFormValidWiz::ButAddClick() {
    // With no current row (-1), row 0 is used.
    const int row = std::max(Grid1->currentRow(), 0);
    // A method checks a field: a row without one would check nothing.
    if (cell(Grid1, row, 0).isEmpty()) {
        platform::Ui::instance().showMessage(QStringLiteral("You must select a field to validate!"));
        return;
    }
    const ValidationAnswers::Method method = RadioText->isChecked()      ? ValidationAnswers::Text
                                             : RadioNumbers->isChecked() ? ValidationAnswers::Numbers
                                             : RadioEmail->isChecked()   ? ValidationAnswers::Email
                                                                         : ValidationAnswers::Empty;
    // A later Add on the same row replaces its method, so each field row carries at most one.
    setCell(Grid1, row, 1, jswiz::methodText(method));
}

ValidationAnswers TFormValidWiz::answers() const {
    ValidationAnswers a;
    a.form = EditForm->text();
    // A row counts only when its method cell matches one of the table texts exactly. Rows left
    // without a method add no check.
    for (int row = 0; row < Grid1->rowCount(); ++row)
        for (int method = 0; method < ValidationAnswers::MethodCount; ++method)
            if (cell(Grid1, row, 1) == jswiz::methodText(ValidationAnswers::Method(method)))
                a.checks << ValidationAnswers::Check{cell(Grid1, row, 0), ValidationAnswers::Method(method)};
    // The alerts follow the Method order, so each index matches its kMethods row.
    a.alerts = {EditMempty->text(), EditMtext->text(), EditMnumbers->text(), EditMemail->text()};
    return a;
}

// The form runs the check only once the script is written, and its tag
// gets the attribute once.
void TFormValidWiz::FinishBClick() {
    const ValidationAnswers a = answers();
    if (const QString missing = jswiz::missingValidationEntry(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    // The services are taken before handOver, and the form tag is changed only when handOver
    // reports success.
    EditorServices& services = editor();
    if (!handOver(jswiz::buildValidationScript(a)))
        return;
    // The trimmed attribute is searched for without regard to case, so a tag that already has it
    // is left alone.
    if (!services.FormStartTag(a.form).contains(jswiz::kValidateAttribute.trimmed(), Qt::CaseInsensitive))
        services.SetFormFunction(jswiz::kValidateAttribute, a.form);
}
