/*
 * Builds and runs the quick single-value style dialog from its description. The constructor lays
 * out one value control with its list switches, then an OK and Cancel row. preset picks the side
 * or colour word for dialogs that serve several commands. OK turns the value into one declaration
 * and inserts it through the editor services. Also finds a description by name and computes where
 * the dialog opens.
 */
#include "styles/QuickDialog.h"

#include "services/EditorServices.h"
#include "platform/Named.h"
#include "platform/Ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace styles {

QPoint quickDialogPosition(const QRect& windowFrame, int dialogWidth) {
    // Integer halves: a frame at left 100 and 801 wide with a dialog 301 wide gives x = 100 + 400
    // - 150 = 350, and y is the frame's top plus 120.
    return {windowFrame.left() + windowFrame.width() / 2 - dialogWidth / 2, windowFrame.top() + 120};
}

const QuickDialogDesc* quickDialog(const QString& name) {
    // Returns the first description with that name, so a duplicate name later in the table would
    // never be found.
    for (const QuickDialogDesc& desc : quickDialogs())
        if (QLatin1String(desc.name) == name)
            return &desc;
    return nullptr;
}

QuickDialog::QuickDialog(EditorServices& editor, const QuickDialogDesc& desc, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      editor_(editor), desc_(desc) {
    setObjectName(QLatin1String(desc.name));
    if (desc.caption)
        setWindowTitle(QLatin1String(desc.caption));

    // A span of one element: a quick dialog has a single value control, which is why declaration()
    // reads only the front of declarations().
    values_ = new ValueControls(editor, std::span(&desc.value, 1), desc.switches, this);
    auto* rows = new QGridLayout;
    values_->inRows(*rows);

    const OkCancelHelp made = okCancelHelp(nullptr, QStringLiteral("&OK"), {.help = nullptr});
    Button1 = made.ok;
    Button2 = made.cancel;
    QHBoxLayout* buttons = okCancelRow(made);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // Once every control is in the dialog: a tab order joins one window's.
    values_->chainTabOrder(nullptr, Button1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &QuickDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void QuickDialog::preset(const QString& word) {
    (desc_.preset == QuickDialogDesc::Preset::ColorTarget ? ColorTarget : BoxSide) = word;
    for (const PresetWord& w : desc_.words)
        if (QLatin1String(w.word) == word)
            setWindowTitle(QLatin1String(w.caption));
}

std::optional<QString> QuickDialog::declaration() const {
    Declaration d = values_->declarations().front();
    if (d.value.isEmpty())
        return std::nullopt;
    // A null property means the preset word chooses it, e.g. "top" in the margin dialog gives
    // "margin-top"; when no word matches, the property is left empty.
    if (!desc_.value.property) {
        // Compared exactly, letter case included.
        const QString& word = desc_.preset == QuickDialogDesc::Preset::ColorTarget ? ColorTarget : BoxSide;
        d.property.clear();
        for (const PresetWord& w : desc_.words)
            if (QLatin1String(w.word) == word)
                d.property = QLatin1String(w.property);
    }
    return declarationText(d);
}

// Unlike a rule dialog, the dialog stays in sight while the text goes in.
void QuickDialog::Button1Click() {
    const std::optional<QString> text = declaration();
    // An empty value leaves the dialog open and shows the description's own message, e.g. "You
    // didn't choose a size!".
    if (!text)
        return platform::Ui::instance().showMessage(QLatin1String(desc_.emptyMessage));
    editor_.InsertStyle(*text);
    done(QDialog::Rejected);
}

} // namespace styles
