#include "styles/QuickDialog.h"

#include "frame/EditorServices.h"
#include "platform/Named.h"
#include "platform/Ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace styles {

QPoint quickDialogPosition(const QRect& windowFrame, int dialogWidth) {
    return {windowFrame.left() + windowFrame.width() / 2 - dialogWidth / 2, windowFrame.top() + 120};
}

const QuickDialogSpec* quickDialog(const QString& name) {
    for (const QuickDialogSpec& spec : quickDialogs())
        if (QLatin1String(spec.name) == name)
            return &spec;
    return nullptr;
}

QuickDialog::QuickDialog(EditorServices& editor, const QuickDialogSpec& spec, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      editor_(editor), spec_(spec) {
    setObjectName(QLatin1String(spec.name));
    if (spec.caption)
        setWindowTitle(QLatin1String(spec.caption));

    values_ = new ValueControls(editor, std::span(&spec.value, 1), spec.switches, this);
    auto* rows = new QGridLayout;
    values_->inRows(*rows);

    Button1 = named(new QPushButton(QStringLiteral("&OK")), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("&Cancel")), "Button2");
    Button1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    values_->chainTabOrder(nullptr, Button1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addStretch(1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &QuickDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void QuickDialog::preset(const QString& word) {
    (spec_.preset == QuickDialogSpec::Preset::ColorTarget ? ColorTarget : BoxSide) = word;
    for (const PresetWord& w : spec_.words)
        if (QLatin1String(w.word) == word)
            setWindowTitle(QLatin1String(w.caption));
}

std::optional<QString> QuickDialog::declaration() const {
    Declaration d = values_->declarations().front();
    if (d.value.isEmpty())
        return std::nullopt;
    if (!spec_.value.property) {
        // Compared exactly, letter case included.
        const QString& word = spec_.preset == QuickDialogSpec::Preset::ColorTarget ? ColorTarget : BoxSide;
        d.property.clear();
        for (const PresetWord& w : spec_.words)
            if (QLatin1String(w.word) == word)
                d.property = QLatin1String(w.property);
    }
    return declarationText(d);
}

// Unlike a rule dialog, the dialog stays in sight while the text goes in.
void QuickDialog::Button1Click() {
    const std::optional<QString> text = declaration();
    if (!text)
        return platform::Ui::instance().showMessage(QLatin1String(spec_.emptyMessage));
    editor_.InsertStyle(*text);
    done(QDialog::Rejected);
}

} // namespace styles
