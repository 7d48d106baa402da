#pragma once

// What the JavaScript wizards share on top of the wizard page frame: the
// six values they hand to the editor's SetScript, the last page's choice
// between the page and a library file, and the trigger page (a text link,
// an image link or a button that calls the wizard's function) with the
// HTML it writes.
//
// A wizard reads its pages into a small struct, builds its ScriptOutput
// with a plain function (buildDialogScript, buildSoundScript, ...) and
// hands it over with handOver(), which hides the wizard, passes the six
// values in one call and closes it.

#include "wizard/WizardFrame.h"

#include <QString>
#include <initializer_list>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace jswiz {

inline const QString kOnLoad = QStringLiteral("onLoad");
inline const QString kOnUnload = QStringLiteral("onUnload");
inline const QString kOther = QStringLiteral("other");

// A script wizard's output, in the order SetScript takes it.
struct ScriptOutput {
    bool toLibrary = false;
    bool addBodyEvent = false;
    QString eventKind;  // kOnLoad, kOnUnload or kOther
    QString callLine;   // for onLoad and onUnload: the statement that starts the script
    QString bodyHtml;   // for the author's caret, may be empty
    QString scriptCode; // the functions
    bool operator==(const ScriptOutput&) const = default;
};

// How the page starts a script that does not run with the page itself.
enum class Trigger { TextLink, ImageLink, Button };

// The trigger page's entries, as typed.
struct TriggerFields {
    QString text;                     // text link
    QString image, width, height, alt; // image link
    QString face, name, buttonWidth;  // button
};

// How a wizard's links end. Line: "</A>\r\n", and for the image link a
// border attribute and "</A>\r\n". Bare: "</A>" and ">\r\n</A>" with no
// line end after them.
enum class LinkEnding { Line, Bare };

// The HTML that calls function(): a javascript: link around the text or
// the image, or a button in a form of its own.
QString buildTrigger(Trigger trigger, const QString& function, const TriggerFields& fields, LinkEnding ending);
// A script started by the page: eventKind (kOnLoad or kOnUnload), the
// BODY hook, and function's call in the page's load or unload function.
void startWithPage(ScriptOutput& output, const QString& eventKind, const QString& function);
// A script started by the reader: the trigger HTML at the caret.
void startFromTrigger(ScriptOutput& output, Trigger trigger, const QString& function, const TriggerFields& fields,
                      LinkEnding ending);

// The button's line and the end of the form it stands in:
// "\r\n    <INPUT type=\"button\" ...>\r\n</FORM>\r\n".
QString buttonInForm(const QString& function, const TriggerFields& fields);

// A wizard that hands its script to SetScript.
class ScriptWizard : public wizard::WizardFrame {
    Q_OBJECT
public:
    QRadioButton* RadioEmbed = nullptr;
    QRadioButton* RadioLib = nullptr;

protected:
    ScriptWizard(EditorServices& editor, const wizard::Setup& setup, QWidget* parent);

    // The last page's pair: the page itself (checked) or a library file.
    void addLibraryChoice(QGridLayout* page);
    bool toLibrary() const;

    // Hands the output over (toLibrary from the last page) and closes the
    // wizard; hidden meanwhile unless stayVisible. Whether the script was
    // written; false too when the wizard did not survive the hand-over.
    bool handOver(ScriptOutput output, bool stayVisible = false);

    // ---- building the pages ----
    // A radio button without a parent: one of the wizard's own would turn
    // off every other of them until the pages take them in.
    static QRadioButton* radio(const char* name, const QString& text);
    // Boxes made as the wizard's own: one that no page lays out (a hidden
    // holder) goes with the wizard all the same. A box takes its place in
    // the tab order when made, so it is made where its page lays it out.
    QCheckBox* check(const char* name, const QString& text);
    QLineEdit* edit(const char* name, const QString& text = QString());
    // Makes the buttons one exclusive group, whatever widgets hold them.
    QButtonGroup* exclusive(std::initializer_list<QRadioButton*> buttons);
    // Adds the buttons one under another across the page.
    static void addWide(QGridLayout* page, std::initializer_list<QWidget*> widgets);
    // An "..." button that is no tab stop.
    static QPushButton* dotsButton(const char* name);

    // Runs the image picker and fills box, and the size boxes when given,
    // from it (emptied by Cancel, the sizes of the last OK). What it chose;
    // nothing when the wizard did not survive it.
    std::optional<imagepicker::Results> pickImage(QLineEdit* box, QLineEdit* width, QLineEdit* height);

    // ---- lists of entries ----
    // A grid without headers that starts with one empty row.
    static QTableWidget* grid(const char* name, int columns, int columnWidth, int rowHeight, bool editable);
    // The row an Add fills: the first while its first cell is empty, else
    // a new last row.
    static int rowToFill(QTableWidget* grid);
    static QString cell(const QTableWidget* grid, int row, int column);
    static void setCell(QTableWidget* grid, int row, int column, const QString& text);
};

// A script wizard with the trigger page: its three groups of entries, the
// image picker and the picked image's path.
class TriggerWizard : public ScriptWizard {
    Q_OBJECT
public:
    QGroupBox* GroupBox1 = nullptr; // "Text Link"
    QGroupBox* GroupBox2 = nullptr; // "Image Link"
    QGroupBox* GroupBox3 = nullptr; // "Button"; none in a wizard without buttons
    QLineEdit* EditText = nullptr;
    QLineEdit* EditImage = nullptr;
    QPushButton* ButImg = nullptr;
    QLineEdit* EditWidth = nullptr;
    QLineEdit* EditHeight = nullptr;
    QLineEdit* EditAlt = nullptr;
    QLineEdit* EditFace = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditButWidth = nullptr;

protected:
    using ScriptWizard::ScriptWizard;

    // The groups, one under another on the page.
    void addTriggerGroups(QGridLayout* page, bool withButton = true);
    // Each group enabled as told, its entries coloured with it.
    void enableTriggerGroups(bool text, bool image, bool button);
    // The same, the entries one by one while the groups stay enabled.
    void enableTriggerEntries(bool text, bool image, bool button);
    void clearTrigger();
    TriggerFields triggerFields() const;

    // The image picker: its reference, sizes and path, also after Cancel
    // (which empties the reference and the path).
    void ButImgClick();
    // Hides the wizard and, when the output links the image, offers the
    // picked one for copying beside the page (nothing when none was
    // picked). false when the wizard did not survive the question.
    bool hideAndCopyImage(bool imageLink);
    QString imagePath_;
};

} // namespace jswiz
