/*
 * Shared pieces of the JavaScript wizards: free functions that write the trigger HTML and fill a
 * ScriptOutput for scripts started by the page or by the reader; ScriptWizard's widget factories,
 * grid helpers, image picking and handOver(); and TriggerWizard's trigger page of text, image and
 * optional button groups. A wizard lays out its pages with the factories and reads the trigger
 * boxes through triggerFields(). It fills its output with startWithPage or startFromTrigger plus
 * its own script, and ends with handOver(), which calls SetScript and closes the wizard. Calls
 * that can outlive the wizard, namely the image picker, SetScript and CopyFileW, are guarded with
 * WindowWatch, and the wizard is not touched after them once it has gone.
 */
#include "jswiz/ScriptWizard.h"

#include "platform/ModalDialog.h"
#include "platform/Named.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace jswiz {

namespace {

// An empty value gives no attribute at all, not an empty one. A value is preceded by a blank, so
// optional("alt", "Logo") gives ` alt="Logo"`.
QString optional(const char* attribute, const QString& value) {
    return value.isEmpty() ? QString()
                           : QLatin1Char(' ') + QLatin1String(attribute) + QStringLiteral("=\"") + value
                                 + QLatin1Char('"');
}

// A grid's cells, edited in place: Tab and Shift+Tab in a cell being
// edited keep what was typed and go on from the grid to the next or the
// previous control, as from the grid itself.
class LeavingCellDelegate : public QStyledItemDelegate {
public:
    explicit LeavingCellDelegate(QAbstractItemView* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    // The delegate filters the events of its cell editors. Tab or Shift+Tab without Ctrl or Alt
    // commits the text, closes the editor and sends a new key press with the same key and
    // modifiers to the grid. Because grid() turns off tab key navigation, the grid then moves the
    // focus to the next or previous control. Returning true keeps the editor from handling the key
    // itself, and any other key goes to the base filter.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                emit commitData(editor);
                emit closeEditor(editor, NoHint); // the grid has the focus again
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(grid_, &again);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    QAbstractItemView* grid_;
};

} // namespace

// Ends the form that the caller opened. name and width are left out when empty, so with function
// "f", face "Go" and nothing else you get `<INPUT type="button" value="Go"
// onClick="javascript:f()">` followed by "</FORM>".
QString buttonInForm(const QString& function, const TriggerFields& f) {
    return QStringLiteral("\r\n    <INPUT type=\"button\" value=\"") + f.face + QLatin1Char('"')
           + optional("name", f.name) + optional("width", f.buttonWidth) + QStringLiteral(" onClick=\"javascript:")
           + function + QStringLiteral("()\">\r\n</FORM>\r\n");
}

// With function "f", text "Open" and Line, the text link is `<A
// href="javascript:f()">Open</A>\r\n`. The image link always writes width and height, even when
// empty, and adds alt only when it is typed. The button ignores ending.
QString buildTrigger(Trigger trigger, const QString& function, const TriggerFields& f, LinkEnding ending) {
    const QString open = QStringLiteral("<A href=\"javascript:") + function + QStringLiteral("()\">");
    const bool line = ending == LinkEnding::Line;
    switch (trigger) {
    case Trigger::TextLink:
        return open + f.text + (line ? QStringLiteral("</A>\r\n") : QStringLiteral("</A>"));
    case Trigger::ImageLink:
        return open + QStringLiteral("\r\n<IMG src=\"") + f.image + QStringLiteral("\" width=\"") + f.width
               + QStringLiteral("\" height=\"") + f.height + QLatin1Char('"') + optional("alt", f.alt)
               + (line ? QStringLiteral(" border=\"0\">\r\n</A>\r\n") : QStringLiteral(">\r\n</A>"));
    case Trigger::Button:
        return QStringLiteral("<FORM>") + buttonInForm(function, f);
    }
    // Reached only for a value outside the three enumerators, which gives an empty string.
    return QString();
}

// Sets only these three members; bodyHtml and scriptCode are left for the caller to fill.
void startWithPage(ScriptOutput& o, const QString& eventKind, const QString& function) {
    o.eventKind = eventKind;
    o.addBodyEvent = true;
    o.callLine = function + QStringLiteral("();\r\n");
}

// Sets only eventKind and bodyHtml, so addBodyEvent and callLine keep whatever the output already
// held.
void startFromTrigger(ScriptOutput& o, Trigger trigger, const QString& function, const TriggerFields& fields,
                      LinkEnding ending) {
    o.eventKind = kOther;
    o.bodyHtml = buildTrigger(trigger, function, fields, ending);
}

// ---- ScriptWizard ----

ScriptWizard::ScriptWizard(EditorServices& editor, const wizard::Setup& setup, QWidget* parent)
    : WizardFrame(editor, setup, parent) {}

QRadioButton* ScriptWizard::radio(const char* name, const QString& text) {
    return named(new QRadioButton(text), name);
}

QCheckBox* ScriptWizard::check(const char* name, const QString& text) {
    return named(new QCheckBox(text, this), name);
}

QLineEdit* ScriptWizard::edit(const char* name, const QString& text) {
    return named(new QLineEdit(text, this), name);
}

QButtonGroup* ScriptWizard::exclusive(std::initializer_list<QRadioButton*> buttons) {
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : buttons)
        group->addButton(b);
    return group;
}

// Each widget goes in a new row at the current row count, with a column span of -1 so that it
// reaches the last column.
void ScriptWizard::addWide(QGridLayout* page, std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets)
        page->addWidget(w, page->rowCount(), 0, 1, -1);
}

// At least 28 pixels wide, otherwise the width of the dots plus 12.
QPushButton* ScriptWizard::dotsButton(const char* name) {
    auto* button = named(new QPushButton(QStringLiteral("...")), name);
    button->setFocusPolicy(Qt::ClickFocus); // no tab stop
    button->setAutoDefault(false);
    button->setMaximumWidth(std::max(28, button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 12));
    return button;
}

// The watch is taken before the picker opens. If the wizard is destroyed while the picker is open,
// the boxes are not touched and nothing is returned. A null width or height box is skipped.
std::optional<imagepicker::Results> ScriptWizard::pickImage(QLineEdit* box, QLineEdit* width, QLineEdit* height) {
    const platform::WindowWatch watch(this);
    const imagepicker::Results picked = editor().ShowImagePicker();
    if (watch.gone())
        return std::nullopt;
    box->setText(picked.ref);
    if (width)
        width->setText(picked.width);
    if (height)
        height->setText(picked.height);
    return picked;
}

// A single row to start with, so that rowToFill has a first cell to test. The row height never
// goes below the font height plus 4. The delegate has the grid as its parent, and the current cell
// starts at (0, 0).
QTableWidget* ScriptWizard::grid(const char* name, int columns, int columnWidth, int rowHeight, bool editable) {
    auto* g = named(new QTableWidget(1, columns), name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->horizontalHeader()->setDefaultSectionSize(columnWidth);
    g->verticalHeader()->setDefaultSectionSize(std::max(rowHeight, g->fontMetrics().height() + 4)); // text not cut
    g->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab goes on to the next control, as from every other box; the arrow
    // keys move from cell to cell.
    g->setTabKeyNavigation(false);
    g->setItemDelegate(new LeavingCellDelegate(g));
    g->setCurrentCell(0, 0);
    return g;
}

// Only the first cell of row 0 decides. A fresh grid gives 0. Once that cell is filled, each call
// adds a row and returns its index: 1 from a one-row grid, then 2.
int ScriptWizard::rowToFill(QTableWidget* g) {
    if (cell(g, 0, 0).isEmpty())
        return 0;
    g->setRowCount(g->rowCount() + 1);
    return g->rowCount() - 1;
}

// A cell never written has no item and reads as an empty string.
QString ScriptWizard::cell(const QTableWidget* g, int row, int column) {
    const QTableWidgetItem* item = g->item(row, column);
    return item ? item->text() : QString();
}

// The item is made on the first write to a cell, and the table takes ownership of it.
void ScriptWizard::setCell(QTableWidget* g, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = g->item(row, column))
        item->setText(text);
    else
        g->setItem(row, column, new QTableWidgetItem(text));
}

// Embed is checked from the start, so toLibrary() is false until the author picks RadioLib.
// toLibrary() dereferences RadioEmbed, so this must run before it.
void ScriptWizard::addLibraryChoice(QGridLayout* page) {
    RadioEmbed = radio("RadioEmbed", QStringLiteral("Embed function directly into document"));
    RadioLib = radio("RadioLib", QStringLiteral("Add function to or create a JavaScript file"));
    exclusive({RadioEmbed, RadioLib});
    RadioEmbed->setChecked(true);
    addWide(page, {RadioEmbed, RadioLib});
}

bool ScriptWizard::toLibrary() const {
    return !RadioEmbed->isChecked();
}

// Taking the output by value lets toLibrary be set here from the last page. It hides before
// SetScript unless stayVisible. After SetScript it returns false without touching any member if
// the wizard is gone; otherwise it closes the wizard and returns SetScript's result.
bool ScriptWizard::handOver(ScriptOutput o, bool stayVisible) {
    o.toLibrary = toLibrary();
    const platform::WindowWatch watch(this);
    if (!stayVisible)
        hide();
    const bool written =
        editor().SetScript(o.toLibrary, o.addBodyEvent, o.eventKind, o.callLine, o.bodyHtml, o.scriptCode);
    if (watch.gone())
        return false;
    closeWizard();
    return written;
}

// ---- TriggerWizard ----

void TriggerWizard::addTriggerGroups(QGridLayout* page, bool withButton) {
    // Column 1 of each group stretches, so the boxes take the spare width. The boxes are made in
    // page order because creation order sets the tab order.
    GroupBox1 = named(new QGroupBox(QStringLiteral("Text Link")), "GroupBox1");
    auto* text = new QGridLayout(GroupBox1);
    text->setColumnStretch(1, 1);
    EditText = edit("EditText");
    addRow(text, QStringLiteral("Text:"), EditText);

    GroupBox2 = named(new QGroupBox(QStringLiteral("Image Link")), "GroupBox2");
    auto* image = new QGridLayout(GroupBox2);
    image->setColumnStretch(1, 1);
    EditImage = edit("EditImage");
    ButImg = dotsButton("ButImg");
    EditWidth = edit("EditWidth");
    EditHeight = edit("EditHeight");
    EditAlt = edit("EditAlt");
    addRow(image, QStringLiteral("Image:"), EditImage, ButImg);
    addRow(image, QStringLiteral("Width:"), EditWidth);
    addRow(image, QStringLiteral("Height:"), EditHeight);
    addRow(image, QStringLiteral("Alt Text:"), EditAlt);
    connect(ButImg, &QPushButton::clicked, this, &TriggerWizard::ButImgClick);
    addWide(page, {GroupBox1, GroupBox2});

    // Without the button group, GroupBox3 and its three boxes stay null; enabling, clearing and
    // triggerFields() all check for that.
    if (!withButton)
        return;
    GroupBox3 = named(new QGroupBox(QStringLiteral("Button")), "GroupBox3");
    auto* button = new QGridLayout(GroupBox3);
    button->setColumnStretch(1, 1);
    EditFace = edit("EditFace");
    EditName = edit("EditName");
    EditButWidth = edit("EditButWidth");
    addRow(button, QStringLiteral("Face:"), EditFace);
    addRow(button, QStringLiteral("Name:"), EditName);
    addRow(button, QStringLiteral("Width:"), EditButWidth);
    addWide(page, {GroupBox3});
}

// Setting both the group and each of its entries lets the entries take the disabled colour as
// well.
void TriggerWizard::enableTriggerGroups(bool text, bool image, bool button) {
    GroupBox1->setEnabled(text);
    GroupBox2->setEnabled(image);
    if (GroupBox3)
        GroupBox3->setEnabled(button);
    enableTriggerEntries(text, image, button);
}

// GroupBox3 shows whether the button boxes exist; without it they are null and are skipped.
void TriggerWizard::enableTriggerEntries(bool text, bool image, bool button) {
    setEntryEnabled(EditText, text);
    for (QLineEdit* e : {EditImage, EditWidth, EditHeight, EditAlt})
        setEntryEnabled(e, image);
    ButImg->setEnabled(image);
    if (GroupBox3)
        for (QLineEdit* e : {EditFace, EditName, EditButWidth})
            setEntryEnabled(e, button);
}

// The picked path is forgotten too, so a later finish does not offer to copy an image chosen
// before the clear.
void TriggerWizard::clearTrigger() {
    for (QLineEdit* e : {EditText, EditImage, EditWidth, EditHeight, EditAlt, EditFace, EditName, EditButWidth})
        if (e)
            e->clear();
    imagePath_.clear();
}

// A box that does not exist gives an empty string. The values go in the order of TriggerFields'
// members.
TriggerFields TriggerWizard::triggerFields() const {
    auto text = [](const QLineEdit* e) { return e ? e->text() : QString(); };
    return {text(EditText), text(EditImage), text(EditWidth), text(EditHeight), text(EditAlt),
            text(EditFace), text(EditName),  text(EditButWidth)};
}

// The path is stored only when pickImage returns a result, that is, when the wizard survived the
// picker.
void TriggerWizard::ButImgClick() {
    if (const auto picked = pickImage(EditImage, EditWidth, EditHeight))
        imagePath_ = picked->path;
}

// Hides in every case. Returns true without copying for a text link or button, or when no image
// was picked. Otherwise it offers the copy and returns whether the wizard still exists afterwards.
bool TriggerWizard::hideAndCopyImage(bool imageLink) {
    hide();
    if (!imageLink || imagePath_.isEmpty()) // typed by hand: nothing to copy
        return true;
    const platform::WindowWatch watch(this);
    editor().CopyFileW(imagePath_);
    return !watch.gone();
}

} // namespace jswiz
