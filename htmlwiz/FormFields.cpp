/*
 * Defines the form field dialogs and the tag text they produce. What sets each dialog apart is a
 * constant FieldDialogKind: its attribute rows for the Properties and Event Handlers boxes, its
 * shape and its type attribute. FieldDialog builds the boxes from these rows through
 * AttributePairs. On each show the program makes, the answer and the pairs are reset and FormShow
 * runs. OK clears Cancelled, asks complete(), then turns answers() into FieldTag through
 * buildField. addToList and deleteFromList edit the one-column lists, which never shrink below one
 * row.
 */
#include "htmlwiz/FormFields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace htmlwiz {

namespace {

using Kind = AttributeRow::Kind;
using Shape = FieldAnswers::Shape;

constexpr const char* kTextValue = "Text Value:";
constexpr const char* kInteger = "Integer:";
constexpr const char* kFunction = "Function:";

// Rows shared by several dialogs are named once here and reused in the arrays below.
constexpr AttributeRow kName{"CheckName", "Name", Kind::Edit, "name", "EditName", kTextValue};
constexpr AttributeRow kValue{"CheckValue", "Value", Kind::Edit, "value", "EditValue", kTextValue};
constexpr AttributeRow kSize{"CheckSize", "Size", Kind::Edit, "size", "EditSize", kInteger};
// The only row of Kind::Content, with no attribute name. The content reaches the field through
// pairs_->content() in answers(), not through the attribute list.
constexpr AttributeRow kContent{"CheckContent", "Content", Kind::Content, "", "EditContent", kTextValue};
constexpr AttributeRow kBlur{"CheckBlur", "On Blur", Kind::Edit, "onBlur", "EditBlur", kFunction};
constexpr AttributeRow kChange{"CheckChange", "On Change", Kind::Edit, "onChange", "EditChange", kFunction};
constexpr AttributeRow kFocus{"CheckFocus", "On Focus", Kind::Edit, "onFocus", "EditFocus", kFunction};
constexpr AttributeRow kSelect{"CheckSelect", "On Select", Kind::Edit, "onSelect", "EditSelect", kFunction};
constexpr AttributeRow kClick{"CheckClick", "On Click", Kind::Edit, "onClick", "EditClick", kFunction};
constexpr AttributeRow kDown{"CheckDown", "MouseDown", Kind::Edit, "onMouseDown", "EditDown", kFunction};
constexpr AttributeRow kUp{"CheckUp", "Mouse Up", Kind::Edit, "onMouseUp", "EditUp", kFunction};

constexpr AttributeRow kNameValue[] = {kName, kValue};
constexpr AttributeRow kTextProperties[] = {
    kName, kValue, {"CheckMax", "MaxLength", Kind::Edit, "maxlength", "EditMax", kInteger}, kSize};
constexpr AttributeRow kTextEvents[] = {
    kBlur,
    kChange,
    kFocus,
    {"CheckKeyDown", "On KeyDown", Kind::Edit, "onKeyDown", "EditKeyDown", kFunction},
    {"CheckKeyPress", "On KeyPress", Kind::Edit, "onKeyPress", "EditKeyPress", kFunction},
    {"CheckKeyUp", "On KeyUp", Kind::Edit, "onKeyUp", "EditKeyUp", kFunction},
    kSelect,
};
constexpr AttributeRow kTextAreaProperties[] = {
    kName,
    {"CheckCols", "Columns", Kind::Edit, "cols", "EditCols", kInteger},
    {"CheckRows", "Rows", Kind::Edit, "rows", "EditRows", kInteger},
    {"CheckWrap", "Wrap", Kind::List, "wrap", "ComboWrap", nullptr, "off|hard|physical|soft|virtual"},
    kContent,
};
constexpr AttributeRow kButtonProperties[] = {
    kName, kValue, {"CheckWidth", "Width", Kind::Edit, "width", "EditWidth", kInteger}};
constexpr AttributeRow kMouseEvents[] = {kClick, kDown, kUp};
constexpr AttributeRow kRadioProperties[] = {kName, kValue, {"CheckChecked", "Checked", Kind::Flag, "checked"}, kContent};
constexpr AttributeRow kFileEvents[] = {kBlur, kFocus, kSelect};
constexpr AttributeRow kSelectProperties[] = {kName, kSize, {"CheckMultiple", "Multiple Select", Kind::Flag, "multiple"}};
constexpr AttributeRow kSelectEvents[] = {kBlur, kChange, kFocus};
constexpr AttributeRow kImageProperties[] = {
    kName, {"CheckAlign", "Align", Kind::List, "align", "ComboAlign", nullptr, kImageAlignments}};

// Hidden has no event rows, so its dialog builds no Event Handlers box.
constexpr FieldDialogKind kHidden{"FormInputHidden", "Hidden Input Field", Shape::Input, "hidden", kNameValue, {}};
constexpr FieldDialogKind kPassword{"FormInputPassword", "Password Input Field", Shape::Input, "password",
                                    kTextProperties, kTextEvents};
constexpr FieldDialogKind kTextField{"FormInputText", "Text Input Field", Shape::Input, "text", kTextProperties, kTextEvents};
constexpr FieldDialogKind kTextArea{"FormTextArea", "Textarea Field", Shape::TextArea, nullptr, kTextAreaProperties,
                                    kTextEvents};
// Button and radio have neither caption nor type. The form wizard sets the title and FieldType,
// which answers() then uses as the type attribute.
constexpr FieldDialogKind kButton{"FormInputButton", nullptr, Shape::Input, nullptr, kButtonProperties, kMouseEvents};
constexpr FieldDialogKind kRadio{"FormInputRadio", nullptr, Shape::CheckBox, nullptr, kRadioProperties, kMouseEvents};
constexpr FieldDialogKind kFile{"FormInputFile", "File Input Field", Shape::Input, "file", kNameValue, kFileEvents};

// The indent for the lines inside a selection list.
const QString kIndent = QStringLiteral("    ");

} // namespace

// These two sit outside the unnamed namespace so they match the header's extern declarations.
constexpr FieldDialogKind kSelectField{"FormInputSelect", "Select Field", Shape::Select, nullptr, kSelectProperties,
                                       kSelectEvents};
// Its source, width and height come first.
constexpr FieldDialogKind kImageField{"FormInputImage", "Image Input Field", Shape::Image, nullptr, kImageProperties,
                                      kMouseEvents, 3};

QString buildField(const FieldAnswers& a) {
    // The checked attributes follow the tag name or the type attribute. A text input with name "n"
    // checked gives <INPUT type="text" name="n">.
    const QString attributes = attributeText(a.attributes);
    switch (a.shape) {
    case Shape::Input:
        return QStringLiteral("<INPUT") + attributeText("type", a.type) + attributes + QLatin1Char('>');
    case Shape::CheckBox:
        return QStringLiteral("<INPUT") + attributeText("type", a.type) + attributes + QLatin1Char('>')
               + a.content.value_or(QString());
    case Shape::TextArea:
        return QStringLiteral("<TEXTAREA") + attributes + QLatin1Char('>')
               + (a.content ? QStringLiteral("\r\n") + *a.content + QStringLiteral("\r\n") : QString())
               + QStringLiteral("</TEXTAREA>");
    case Shape::Select: {
        QString text = QStringLiteral("<SELECT") + attributes + QStringLiteral(">\r\n");
        for (const QString& option : a.options)
            text += kIndent + option + QStringLiteral("\r\n");
        // The option lines and the end tag carry kIndent themselves, because buildForm indents
        // only the start of each field.
        return text + kIndent + QStringLiteral("</SELECT>\r\n");
    }
    case Shape::Image:
        // Source, width and height are always written, even when empty, ahead of the checked
        // attributes.
        return QStringLiteral("<INPUT type=\"image\"") + attributeText("src", a.src) + attributeText("width", a.width)
               + attributeText("height", a.height) + attributes + QLatin1Char('>');
    }
    // Reached only for a Shape outside the five named ones.
    return QString();
}

QString buildOption(const QString& optionValue, const QString& text, bool selected) {
    // buildOption("1", "One", true) gives <OPTION value="1" selected>One.
    return QStringLiteral("<OPTION") + attributeText("value", optionValue) + (selected ? QStringLiteral(" selected") : QString())
           + QLatin1Char('>') + text;
}

void addToList(QStringList& rows, const QString& text) {
    // An empty last row is filled: {"a", ""} plus "b" gives {"a", "b"}. Otherwise a row is
    // appended, so {"a"} gives {"a", "b"}, and an empty list gets one row.
    if (rows.isEmpty() || !rows.last().isEmpty())
        rows.append(text);
    else
        rows.last() = text;
}

// The row is emptied; then, from the top, every empty row takes the text
// of the row below it, which is emptied in turn; the last row goes.
void deleteFromList(QStringList& rows, int row) {
    // An index out of range, such as -1 when no row is current, leaves the list unchanged.
    if (row < 0 || row >= rows.size())
        return;
    rows[row].clear();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows[i].isEmpty())
            continue;
        // Deleting row 0 of {"a", "b", "c"} runs {"", "b", "c"}, then {"b", "", "c"}, then {"b",
        // "c", ""}. The last row is then removed, leaving {"b", "c"}.
        rows[i] = i + 1 < rows.size() ? rows[i + 1] : QString();
        if (i + 1 < rows.size())
            rows[i + 1].clear();
    }
    // A single row is kept but emptied: deleting from {"a"} leaves {""}.
    if (rows.size() > 1)
        rows.removeLast();
}

FieldDialog::FieldDialog(EditorServices& editor, const FieldDialogKind& kind, QWidget* parent)
    : AnswerDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), editor_(editor), kind_(kind) {
    setObjectName(QLatin1String(kind.objectName));
    if (kind.caption)
        setWindowTitle(QLatin1String(kind.caption));
    // Parented to the dialog, so it is destroyed with the dialog.
    pairs_ = new AttributePairs(editor, this);
    auto* propertiesBox = new QGroupBox(QStringLiteral("Properties"));
    properties_ = new QGridLayout(propertiesBox);
    // Column 1 takes all spare width, so the entries widen rather than the labels.
    properties_->setColumnStretch(1, 1);
    auto* pairsGrid = new QGridLayout;
    pairsGrid->setContentsMargins(0, 0, 0, 0);
    pairsGrid->setColumnStretch(1, 1);
    // The property rows go into a grid of their own, which then sits inside the Properties box.
    pairs_->add(pairsGrid, kind.properties);
    // Rows before the pairs are the dialog's own (the image's source).
    properties_->addLayout(pairsGrid, kind.firstPairRow, 0, 1, -1);
    body_ = new QVBoxLayout;
    body_->addWidget(propertiesBox);
    // An Event Handlers box is made only when the kind lists event rows.
    if (!kind.events.empty()) {
        auto* eventsBox = new QGroupBox(QStringLiteral("Event Handlers"));
        auto* events = new QGridLayout(eventsBox);
        events->setColumnStretch(1, 1);
        pairs_->add(events, kind.events);
        body_->addWidget(eventsBox);
    }
    QHBoxLayout* buttons = okCancelButtons(QStringLiteral("&OK"), Button1, Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body_);
    layout->addLayout(buttons);
    // Fixed to the layout's size: the dialog cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(Button1, &QPushButton::clicked, this, &FieldDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void FieldDialog::showEvent(QShowEvent* event) {
    // Only shows the program makes reset the dialog. A spontaneous show from the window system
    // keeps what the author typed.
    if (!event->spontaneous()) {
        FieldTag.clear();
        pairs_->reset();
        FormShow();
    }
    AnswerDialog::showEvent(event);
}

FieldAnswers FieldDialog::answers() const {
    FieldAnswers a;
    a.shape = kind_.shape;
    // A kind with its own type wins; otherwise the type comes from FieldType as the opener set it.
    a.type = kind_.type ? QLatin1String(kind_.type) : FieldType;
    a.attributes = pairs_->checked();
    a.content = pairs_->content();
    return a;
}

// OK counts as an answer before the check: a dialog then left by its close
// box is not cancelled, and the form wizard still offers its picture.
void FieldDialog::Button1Click() {
    Cancelled = 0;
    if (!complete())
        return;
    // Reached only when complete() agrees. Otherwise FieldTag stays empty, as the show left it,
    // and the dialog stays open.
    FieldTag = buildField(answers());
    answered();
}

} // namespace htmlwiz

// Each subclass only picks its kind.
TFormInputHidden::TFormInputHidden(EditorServices& editor, QWidget* parent)
    : FieldDialog(editor, htmlwiz::kHidden, parent) {}

TFormInputPassword::TFormInputPassword(EditorServices& editor, QWidget* parent)
    : FieldDialog(editor, htmlwiz::kPassword, parent) {}

TFormInputText::TFormInputText(EditorServices& editor, QWidget* parent)
    : FieldDialog(editor, htmlwiz::kTextField, parent) {}

TFormTextArea::TFormTextArea(EditorServices& editor, QWidget* parent)
    : FieldDialog(editor, htmlwiz::kTextArea, parent) {}

TFormInputButton::TFormInputButton(EditorServices& editor, QWidget* parent)
    : FieldDialog(editor, htmlwiz::kButton, parent) {}

TFormInputRadio::TFormInputRadio(EditorServices& editor, QWidget* parent)
    : FieldDialog(editor, htmlwiz::kRadio, parent) {}

TFormInputFile::TFormInputFile(EditorServices& editor, QWidget* parent)
    : FieldDialog(editor, htmlwiz::kFile, parent) {}
