#pragma once

#include "htmlwiz/AttributePairs.h"
#include "htmlwiz/SmallDialog.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

class EditorServices;
class QGridLayout;
class QPushButton;
class QVBoxLayout;

namespace htmlwiz {

// One form field as its dialog made it.
struct FieldAnswers {
    enum class Shape {
        Input,    // <INPUT type="...">
        TextArea, // <TEXTAREA ...>, the content on a line of its own, </TEXTAREA>
        CheckBox, // <INPUT type="...">, the label text right after it
        Select,   // <SELECT ...>, an indented line per option, </SELECT>
        Image,    // <INPUT type="image" src width height ...>
    };
    Shape shape = Shape::Input;
    QString type;                   // Input and CheckBox: the type attribute
    QList<Attribute> attributes;    // the checked ones, in the dialog's order
    std::optional<QString> content; // TextArea and CheckBox
    QStringList options;            // Select: its option lines
    QString src, width, height;     // Image: always written
};

// The field's text: a single tag has no line end; a selection list's ends
// in CR LF.
QString buildField(const FieldAnswers& answers);
// "<OPTION value="value"[ selected]>text", no end tag.
QString buildOption(const QString& value, const QString& text, bool selected);

// The editing of the one-column lists (the form's fields, a selection's
// options), which always keep at least one row: a text goes into the last
// row when that is empty, else into a new row after it; deleting a row
// moves the rows under it up.
void addToList(QStringList& rows, const QString& text);
void deleteFromList(QStringList& rows, int row);

// What sets one field dialog apart from the others.
struct FieldDialogKind {
    const char* objectName;
    const char* caption; // nullptr: the form wizard gives it
    FieldAnswers::Shape shape;
    const char* type; // nullptr: FieldType, given by the form wizard
    std::span<const AttributeRow> properties;
    std::span<const AttributeRow> events;
    int firstPairRow = 0; // rows before it in "Properties" are the dialog's own
};

// The selection list and image field dialogs, which add parts of their own.
extern const FieldDialogKind kSelectField;
extern const FieldDialogKind kImageField;

// The form field dialogs' shared form: the optional attributes in
// "Properties" and "Event Handlers", OK and Cancel. The form wizard reads
// FieldTag unless Cancelled is 1.
class FieldDialog : public AnswerDialog {
    Q_OBJECT
public:
    QString FieldTag;
    QString FieldType; // the type attribute of the button and check box dialogs

    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel

    QCheckBox* check(const char* name) const { return pairs_->check(QLatin1String(name)); }

protected:
    FieldDialog(EditorServices& editor, const FieldDialogKind& kind, QWidget* parent);
    EditorServices& editor() const { return editor_; }
    QGridLayout* properties() const { return properties_; }
    QVBoxLayout* body() const { return body_; }

    // The field as the controls hold it.
    virtual FieldAnswers answers() const;
    // Each time the dialog is shown, after the shared controls are reset.
    virtual void FormShow() {}
    // Whether OK may finish; false after telling the author what is missing.
    virtual bool complete() { return true; }

    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();

    EditorServices& editor_;
    FieldDialogKind kind_;
    AttributePairs* pairs_;
    QGridLayout* properties_;
    QVBoxLayout* body_;
};

} // namespace htmlwiz

// The dialogs whose fields are their attributes alone.
class TFormInputHidden : public htmlwiz::FieldDialog {
    Q_OBJECT
public:
    explicit TFormInputHidden(EditorServices& editor, QWidget* parent = nullptr);
};

class TFormInputPassword : public htmlwiz::FieldDialog {
    Q_OBJECT
public:
    explicit TFormInputPassword(EditorServices& editor, QWidget* parent = nullptr);
};

class TFormInputText : public htmlwiz::FieldDialog {
    Q_OBJECT
public:
    explicit TFormInputText(EditorServices& editor, QWidget* parent = nullptr);
};

class TFormTextArea : public htmlwiz::FieldDialog {
    Q_OBJECT
public:
    explicit TFormTextArea(EditorServices& editor, QWidget* parent = nullptr);
};

// Push, reset and submit buttons: the form wizard sets the caption and FieldType.
class TFormInputButton : public htmlwiz::FieldDialog {
    Q_OBJECT
public:
    explicit TFormInputButton(EditorServices& editor, QWidget* parent = nullptr);
};

// Check boxes and radio buttons: the form wizard sets the caption and FieldType.
class TFormInputRadio : public htmlwiz::FieldDialog {
    Q_OBJECT
public:
    explicit TFormInputRadio(EditorServices& editor, QWidget* parent = nullptr);
};

class TFormInputFile : public htmlwiz::FieldDialog {
    Q_OBJECT
public:
    explicit TFormInputFile(EditorServices& editor, QWidget* parent = nullptr);
};
