#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <span>

class EditorServices;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace htmlwiz {

// The values of an image's align attribute, "|" between them.
inline constexpr const char* kImageAlignments = "absbottom|absmiddle|baseline|bottom|left|middle|right|texttop|top";

// One attribute of a start tag as the author set it.
struct Attribute {
    QString name;
    std::optional<QString> value; // none: a bare flag such as "checked"
};

// One attribute: a blank, its name, "=" and the value, as typed, in double
// quotes.
QString attributeText(const QString& name, const QString& value);
// Each attribute so, a flag as its name alone.
QString attributeText(const QList<Attribute>& attributes);

// Where a dialog takes the image picker's answer.
struct ImageBoxes {
    QLineEdit* ref;
    QString* path; // the picked file's full path
    QLineEdit* width;
    QLineEdit* height;
};
// Shows the image picker and fills the boxes whatever its outcome: after
// Cancel the reference and the path are emptied, and the sizes are the
// picker's last ones. Nothing is touched when owner went meanwhile.
void pickImageInto(EditorServices& editor, QWidget* owner, const ImageBoxes& boxes);
// Shows the colour dialog and puts the colour into box; Cancel empties it.
// Nothing is touched when owner went meanwhile.
void pickColourInto(EditorServices& editor, QWidget* owner, QLineEdit* box);

// An optional attribute as a dialog offers it: a check box that enables
// its control.
struct AttributeRow {
    enum class Kind {
        Edit,    // an edit box
        List,    // a drop-down list, on its first item
        Image,   // an edit box and "...", the image picker
        Colour,  // an edit box and "...", the colour dialog
        Flag,    // the check box alone: the bare attribute
        Content, // an edit box whose text goes after the tag, not into it
    };
    const char* check;   // the check box's name
    const char* caption; // and caption
    Kind kind;
    const char* attribute;       // as written; unused for Content
    const char* control = nullptr; // the control's name
    const char* label = nullptr;   // a caption before the control
    const char* items = nullptr;   // List: "|" between the items
};

// The check boxes and controls of a table of pairs, kept in step: each
// control enabled while its check box is checked, edit boxes white or
// silver, the caret put into an edit box when its check box turns it on.
// The image button puts the picked image's reference into its box and
// offers the picture for copying beside the document; the colour button
// puts the chosen colour in (Cancel empties the box).
class AttributePairs : public QObject {
    Q_OBJECT
public:
    AttributePairs(EditorServices& editor, QWidget* owner);

    // Adds a row to grid for each pair, in order.
    void add(QGridLayout* grid, std::span<const AttributeRow> pairs);
    // Every check box off, every edit empty, every list on its first item.
    void reset();
    // The enabled state and colour of every control.
    void update();
    // The checked attributes in the order they were added (Content left out).
    QList<Attribute> checked() const;
    // A checked Content pair's text.
    std::optional<QString> content() const;

    QCheckBox* check(const QString& name) const;

private:
    struct Row {
        AttributeRow pair;
        QCheckBox* check;
        QWidget* control; // nullptr for a flag
        QWidget* button;  // "...", or nullptr
    };
    void pickImage(QWidget* box);

    EditorServices& editor_;
    QWidget* owner_;
    QList<Row> rows_;
};

} // namespace htmlwiz
