/*
 * Runs the four-page Form Wizard and builds the <FORM> block it inserts. Page one picks CGI or
 * mailto submission and the action, and page two the method, encoding and optional onSubmit and
 * onReset handlers. Page three collects the fields and page four the form name. Each toolbar
 * button opens the field dialog for its kind through GetInput, whose FieldTag is added to fields_.
 * Edit, Save and Delete change fields_ through EditAlter and the current row of Grid1. After every
 * change, showFields rebuilds Grid1 from fields_. Finish passes answers() to buildForm and inserts
 * the result.
 */
#include "htmlwiz/FormWiz.h"

#include "htmlwiz/FormFields.h"
#include "htmlwiz/InputImage.h"
#include "htmlwiz/InputSelect.h"
#include "platform/Icons.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include <algorithm>
#include <vector>

namespace htmlwiz {

QString buildForm(const FormAnswers& a) {
    QString text = QStringLiteral("<FORM");
    // Only the name is left out when empty. Action, method and enctype are always written, and a
    // mailto form with action "x" gives action="mailto:x".
    if (!a.name.isEmpty())
        text += attributeText("name", a.name);
    text += attributeText("action", (a.mailto ? QStringLiteral("mailto:") : QString()) + a.action);
    text += attributeText("method", a.method);
    text += attributeText("enctype", a.encoding);
    // A handler is written whenever its box was checked, even with empty text.
    if (a.onSubmit)
        text += attributeText("onSubmit", *a.onSubmit);
    if (a.onReset)
        text += attributeText("onReset", *a.onReset);
    text += QStringLiteral(">\r\n");
    // Each field gets four spaces before it and CR LF after it. The lone empty row of a form with
    // no fields still gives a line of four spaces.
    for (const QString& field : a.fields)
        text += QStringLiteral("    ") + field + QStringLiteral("\r\n");
    return text + QStringLiteral("</FORM>\r\n");
}

} // namespace htmlwiz

namespace {

// The field toolbar's pictures, on a 16 by 16 grid.
void box(QPainter& p, const QRectF& r, const QColor& fill = Qt::white) {
    // The shared outline: a dark 1-pixel pen, filled white unless a colour is given.
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(fill);
    p.drawRect(r);
}
void hiddenField(QPainter& p) {
    p.setPen(QPen(QColor(96, 96, 96), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // Half-pixel coordinates put 1-pixel lines on pixel centres, so edges stay sharp on the 16 by
    // 16 grid.
    p.drawRect(QRectF(1.5, 4.5, 13, 7));
}
void textField(QPainter& p) {
    box(p, QRectF(1.5, 4.5, 13, 7));
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 10));
}
void passwordField(QPainter& p) {
    box(p, QRectF(1.5, 4.5, 13, 7));
    p.setBrush(Qt::black);
    // Three dots stand for hidden characters.
    for (qreal x : {5.0, 8.0, 11.0})
        p.drawEllipse(QPointF(x, 8), 0.8, 0.8);
}
void buttonField(QPainter& p) {
    box(p, QRectF(1.5, 4.5, 13, 7), QColor(210, 210, 210));
}
void textAreaField(QPainter& p) {
    box(p, QRectF(1.5, 1.5, 13, 13));
    for (qreal y : {5.0, 8.0, 11.0})
        p.drawLine(QPointF(4, y), QPointF(12, y));
}
void checkBoxField(QPainter& p) {
    box(p, QRectF(3.5, 3.5, 9, 9));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(7, 10.5), QPointF(11, 5)}));
}
void radioField(QPainter& p) {
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 5, 5);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(8, 8), 2, 2);
}
void selectField(QPainter& p) {
    box(p, QRectF(1.5, 4.5, 13, 7));
    p.setBrush(Qt::black);
    // A small downward triangle at the right of the box.
    p.drawPolygon(QPolygonF({QPointF(9.5, 7), QPointF(13, 7), QPointF(11.25, 9.5)}));
}
void fileField(QPainter& p) {
    box(p, QRectF(1.5, 5.5, 8, 6));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(10.5, 6.5, 4.5, 4));
}
void imageField(QPainter& p) {
    box(p, QRectF(1.5, 2.5, 13, 11), QColor(170, 210, 240));
    p.setBrush(QColor(60, 140, 60));
    p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(7, 7), QPointF(11, 13)}));
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QPointF(11.5, 5.5), 1.5, 1.5);
}
void submitField(QPainter& p) {
    // Submit and reset draw their mark over the plain button picture.
    buttonField(p);
    p.setBrush(QColor(30, 120, 30));
    p.drawPolygon(QPolygonF({QPointF(6, 6), QPointF(11, 8), QPointF(6, 10)}));
}
void resetField(QPainter& p) {
    buttonField(p);
    p.setPen(QPen(QColor(170, 30, 30), 1.5));
    p.drawLine(QPointF(6, 6), QPointF(10, 10));
    p.drawLine(QPointF(10, 6), QPointF(6, 10));
}

// Gives each dialog class a plain function pointer that FieldButton can hold.
template <class Dialog>
htmlwiz::FieldDialog* make(EditorServices& editor, QWidget* parent) {
    return new Dialog(editor, parent);
}

// The field toolbar in its order: the kind each button adds, its dialog,
// and the caption and type attribute of the two shared dialogs.
struct FieldButton {
    const char* name;
    const char* hint;
    // The number GetInput looks up. Entries are in toolbar order, not numeric order: Text 3 comes
    // before Password 2, and Submit 12 before Reset 11.
    int kind;
    htmlwiz::FieldDialog* (*dialog)(EditorServices&, QWidget*);
    // Set, together with type, only for the rows whose dialog is shared by several buttons;
    // nullptr elsewhere.
    const char* caption;
    const char* type;
    void (*paint)(QPainter&);
};
const FieldButton kFieldButtons[] = {
    {"TBHidden", "Hidden", 1, make<TFormInputHidden>, nullptr, nullptr, hiddenField},
    {"TBText", "Text Box", 3, make<TFormInputText>, nullptr, nullptr, textField},
    {"TBPassword", "Password", 2, make<TFormInputPassword>, nullptr, nullptr, passwordField},
    {"TBButton", "Button", 5, make<TFormInputButton>, "Button Input Field", "button", buttonField},
    {"TBTextArea", "Text Area", 4, make<TFormTextArea>, nullptr, nullptr, textAreaField},
    {"TBCheckBox", "Checkbox", 6, make<TFormInputRadio>, "Checkbox Input Field", "checkbox", checkBoxField},
    {"TBRadio", "Radio", 7, make<TFormInputRadio>, "Radio Input Field", "radio", radioField},
    {"TBSelect", "Select", 8, make<TFormInputSelect>, nullptr, nullptr, selectField},
    {"TBFile", "File", 9, make<TFormInputFile>, nullptr, nullptr, fileField},
    {"TBImage", "Image", 10, make<TFormInputImage>, nullptr, nullptr, imageField},
    {"TBSubmit", "Submit", 12, make<TFormInputButton>, "Submit Input Field", "submit", submitField},
    {"TBReset", "Reset", 11, make<TFormInputButton>, "Reset Input Field", "reset", resetField},
};

// The field list holds CR LF lines; the edit box shows them as its lines.
QString shown(QString text) {
    // The text is taken by value, so the caller's string keeps its CR LF. "a\r\nb" is shown as
    // "a\nb", two lines.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

TFormWiz::TFormWiz(EditorServices& editor, QWidget* parent)
    : WizardFrame(editor, {"FormWiz", "Form Wizard", "IDH_formwiz"}, parent) {
    const QString next = QStringLiteral("Click Next to continue");
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a form that can email the contents "
                                               "to you when submitted. Select the submission type and set the "
                                               "necessary properties and attributes. "));
    // Only JavaScript changes the output: it puts "mailto:" before the action.
    RadioCGI = named(new QRadioButton(QStringLiteral("CGI based form submission (perl script)")), "RadioCGI");
    RadioJava = named(new QRadioButton(QStringLiteral("JavaScript based submission (mailto:)")), "RadioJava");
    tab1->addWidget(RadioCGI, tab1->rowCount(), 0, 1, -1);
    tab1->addWidget(RadioJava, tab1->rowCount(), 0, 1, -1);
    tab1->addWidget(textLabel(QStringLiteral("Type in either the URL to the CGI script or an email address for the "
                                             "JavaScript. (Action)")),
                    tab1->rowCount(), 0, 1, -1);
    EditMail = named(new QLineEdit, "EditMail");
    tab1->addWidget(EditMail, tab1->rowCount(), 0, 1, -1);
    endPage(tab1, next);

    QGridLayout* tab2 = addPage(QStringLiteral("Set the method of the Form, the encode type and any JavaScript "
                                               "functions to execute with the event handlers of the form."));
    ComboMethod = named(new QComboBox, "ComboMethod");
    ComboMethod->addItems({QStringLiteral("POST"), QStringLiteral("GET")});
    ComboENC = named(new QComboBox, "ComboENC");
    ComboENC->addItems({QStringLiteral("application/x-www-form-urlencoded"), QStringLiteral("text/plain"),
                        QStringLiteral("multipart/form-data")});
    addRow(tab2, QStringLiteral("Method:"), ComboMethod);
    addRow(tab2, QStringLiteral("Encode Type:"), ComboENC);
    tab2->addWidget(textLabel(QStringLiteral("Function and parameters")), tab2->rowCount(), 1, 1, 2);
    CheckSubmit = named(new QCheckBox(QStringLiteral("On Submit")), "CheckSubmit");
    EditSubmit = named(new QLineEdit, "EditSubmit");
    CheckReset = named(new QCheckBox(QStringLiteral("On Reset")), "CheckReset");
    EditReset = named(new QLineEdit, "EditReset");
    // Each handler's check box and its entry share a row, with the entry spanning the two columns
    // under the heading above.
    for (auto [check, edit] : {std::pair{CheckSubmit, EditSubmit}, std::pair{CheckReset, EditReset}}) {
        const int row = tab2->rowCount();
        tab2->addWidget(check, row, 0);
        tab2->addWidget(edit, row, 1, 1, 2);
        pair(check, edit);
    }
    endPage(tab2, next);

    QGridLayout* tab3 = addPage(QStringLiteral("Use the toolbar to create the input fields for your form. You can "
                                               "also edit the fields by using the edit and save buttons."));
    Toolbar = named(new QToolBar(QStringLiteral("Toolbar")), "Toolbar");
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    Toolbar->setIconSize(QSize(16, 16));
    // All twelve pictures are gathered first, so commandIcon receives the whole list each time it
    // is asked for one name.
    std::vector<platform::DrawnPicture> pictures;
    for (const FieldButton& b : kFieldButtons)
        pictures.push_back({b.name, b.paint});
    for (const FieldButton& b : kFieldButtons) {
        QAction* action = Toolbar->addAction(platform::commandIcon(QLatin1String(b.name), pictures),
                                             QLatin1String(b.hint));
        action->setObjectName(QLatin1String(b.name));
        action->setToolTip(QLatin1String(b.hint));
        // The kind is captured by value, so each action opens its own field type.
        connect(action, &QAction::triggered, this, [this, kind = b.kind] { GetInput(kind); });
    }
    tab3->addWidget(Toolbar, tab3->rowCount(), 0, 1, -1);
    Grid1 = named(new QListWidget, "Grid1");
    // At least five lines tall.
    Grid1->setMinimumHeight(Grid1->fontMetrics().lineSpacing() * 5);
    tab3->addWidget(Grid1, tab3->rowCount(), 0, 1, -1);
    ButEdit = named(new QPushButton(QStringLiteral("&Edit")), "ButEdit");
    ButSave = named(new QPushButton(QStringLiteral("&Save")), "ButSave");
    ButDelete = named(new QPushButton(QStringLiteral("&Delete")), "ButDelete");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButEdit, ButSave, ButDelete})
        buttons->addWidget(b);
    tab3->addLayout(buttons, tab3->rowCount(), 0, 1, -1);
    EditAlter = named(new QPlainTextEdit, "EditAlter");
    EditAlter->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Three lines plus 10 pixels for the frame.
    EditAlter->setFixedHeight(EditAlter->fontMetrics().lineSpacing() * 3 + 10);
    tab3->addWidget(EditAlter, tab3->rowCount(), 0, 1, -1);

    QGridLayout* tab4 = addPage(QStringLiteral("Type in a name for the form if you want to be able to access it from "
                                               "any JavaScript you may have in your document.."));
    EditName = named(new QLineEdit, "EditName");
    addRow(tab4, QStringLiteral("Form Name:"), EditName);
    endPage(tab4, QStringLiteral("Click Finish to insert the form into your document."));

    connect(ButEdit, &QPushButton::clicked, this, &TFormWiz::ButEditClick);
    connect(ButSave, &QPushButton::clicked, this, &TFormWiz::ButSaveClick);
    connect(ButDelete, &QPushButton::clicked, this, &TFormWiz::ButDeleteClick);
}

// Every control is reset on each show, so the wizard never keeps an earlier form.
void TFormWiz::FormShow() {
    EditMail->clear();
    RadioCGI->setChecked(true);
    ComboMethod->setCurrentIndex(0);
    ComboENC->setCurrentIndex(0);
    CheckSubmit->setChecked(false);
    CheckReset->setChecked(false);
    for (QLineEdit* box : {EditSubmit, EditReset, EditName})
        box->clear();
    EditAlter->clear();
    // A single empty row, the list's minimum; the first field added fills it.
    fields_ = QStringList{QString()};
    showFields();
    SetControls();
}

void TFormWiz::SetControls() {
    setEntryEnabled(EditSubmit, CheckSubmit->isChecked());
    setEntryEnabled(EditReset, CheckReset->isChecked());
}

void TFormWiz::showFields() {
    // No current row (-1) counts as row 0. If fields_ has shrunk, the row is clamped: row 3 with
    // two fields becomes 1.
    const int current = std::max(Grid1->currentRow(), 0);
    Grid1->clear();
    for (const QString& field : fields_)
        Grid1->addItem(shown(field));
    Grid1->setCurrentRow(std::min(current, int(fields_.size()) - 1));
}

// A picture chosen for an image field is offered for copying once, unless
// the field was cancelled: also when its OK found the source missing and the
// author then closed the dialog, which makes no field.
void TFormWiz::GetInput(int kind) {
    // The button is found by kind; a kind with no entry opens nothing.
    const auto button = std::find_if(std::begin(kFieldButtons), std::end(kFieldButtons),
                                     [kind](const FieldButton& b) { return b.kind == kind; });
    if (button == std::end(kFieldButtons))
        return;
    auto dialog = platform::ModalDialog<htmlwiz::FieldDialog>::adopt(button->dialog(editor(), this));
    // Title and FieldType are set before run, so the dialog's answers() sees the type when OK is
    // pressed.
    if (button->caption) {
        dialog->setWindowTitle(QLatin1String(button->caption));
        dialog->FieldType = QLatin1String(button->type);
    }
    dialog.run();
    // The dialog can be gone once run returns, hence the null test before anything is read from
    // it.
    if (!dialog || dialog->Cancelled == 1)
        return;
    // qobject_cast gives null for every dialog but the image field.
    if (auto* image = qobject_cast<TFormInputImage*>(dialog.get()); image && !image->ImageFile.isEmpty()) {
        const platform::WindowWatch watch(this);
        editor().CopyFileW(image->ImageFile);
        if (watch.gone())
            return; // and the field's dialog with it
    }
    // An OK that never got past complete() leaves FieldTag empty, as the show cleared it, so no
    // row is added.
    if (dialog->FieldTag.isEmpty())
        return;
    // Fills the empty last row, or adds a row after it.
    htmlwiz::addToList(fields_, dialog->FieldTag);
    showFields();
}

void TFormWiz::ButEditClick() {
    // value() gives an empty string for row -1, so Edit with no current row empties the box.
    EditAlter->setPlainText(shown(fields_.value(Grid1->currentRow())));
}

// Saved as shown: the lines of a many-line field come back as they went.
void TFormWiz::ButSaveClick() {
    const int row = Grid1->currentRow();
    // Without a valid current row, the edit box keeps its text.
    if (row < 0 || row >= fields_.size())
        return;
    // "a\nb" is stored as "a\r\nb".
    fields_[row] = EditAlter->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EditAlter->clear();
    showFields();
}

void TFormWiz::ButDeleteClick() {
    // deleteFromList ignores row -1 and keeps at least one row.
    htmlwiz::deleteFromList(fields_, Grid1->currentRow());
    EditAlter->clear();
    showFields();
}

htmlwiz::FormAnswers TFormWiz::answers() const {
    htmlwiz::FormAnswers a;
    a.name = EditName->text();
    a.mailto = RadioJava->isChecked();
    a.action = EditMail->text();
    a.method = ComboMethod->currentText();
    a.encoding = ComboENC->currentText();
    // An optional is set only when its box is checked; buildForm writes exactly those.
    if (CheckSubmit->isChecked())
        a.onSubmit = EditSubmit->text();
    if (CheckReset->isChecked())
        a.onReset = EditReset->text();
    a.fields = fields_;
    return a;
}

void TFormWiz::FinishBClick() {
    // No entry is checked here: empty boxes give empty attributes.
    editor().InsertText(htmlwiz::buildForm(answers()));
    closeWizard();
}
