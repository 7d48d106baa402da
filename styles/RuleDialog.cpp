/*
 * Builds one full style-rule dialog from a RuleDialogDesc and runs it. The dialog has a selector
 * section (a simple tag or a named class), the ValueControls' group boxes laid two to a row, and a
 * footer holding the include check box and OK, Cancel and Help. OK checks the selector with
 * selectorProblem and shows any problem while the dialog stays open. Otherwise it hides the
 * dialog, hands buildRule's text to the editor's SetStyle and closes with Rejected. Both desc_ and
 * the ValueControls' spans refer into the descriptor, so the descriptor must outlive the dialog.
 */
#include "styles/RuleDialog.h"

#include "services/EditorServices.h"
#include "services/QuilHelp.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/Ui.h"
#include "wizard/WizardFrame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace styles {

RuleDialog::RuleDialog(EditorServices& editor, const RuleDialogDesc& desc, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      editor_(editor), desc_(desc) {
    setObjectName(QLatin1String(desc.name));
    setWindowTitle(QLatin1String(desc.caption));

    Label3 = namedLabel(this, "Label3",
                        QStringLiteral("To apply the properties to a tag, type in the tags letters. "
                                       "Example: BODY will apply properties to all <BODY> tags. "),
                        Qt::AlignCenter);
    Label3->setWordWrap(true);

    GroupBox4 = named(new QGroupBox(QStringLiteral("Definition Type"), this), "GroupBox4");
    RadioSimple = named(new QRadioButton(QStringLiteral("Simple")), "RadioSimple");
    RadioName = named(new QRadioButton(QStringLiteral("Named Class")), "RadioName");
    // With Simple checked at the start, the SetClass call below disables EditName.
    RadioSimple->setChecked(true);
    EditHTML = named(new QLineEdit, "EditHTML");
    EditName = named(new QLineEdit, "EditName");
    // Row 0 has each radio spanning two columns, and row 1 has label and edit pairs, so each radio
    // stands above its own label and edit.
    auto* definition = new QGridLayout(GroupBox4);
    definition->addWidget(RadioSimple, 0, 0, 1, 2);
    definition->addWidget(RadioName, 0, 2, 1, 2);
    QLabel* label2 = namedLabel(GroupBox4, "Label2", QStringLiteral("HTML Tag:"));
    QLabel* label6 = namedLabel(GroupBox4, "Label6", QStringLiteral("Class:"));
    label2->setBuddy(EditHTML);
    label6->setBuddy(EditName);
    definition->addWidget(label2, 1, 0);
    definition->addWidget(EditHTML, 1, 1);
    definition->addWidget(label6, 1, 2);
    definition->addWidget(EditName, 1, 3);

    // The ValueControls object is a QObject child of the dialog and makes its widgets as the
    // dialog's children.
    values_ = new ValueControls(editor, desc.controls, desc.switches, this);
    auto* groups = new QGridLayout;
    const QList<QGroupBox*> boxes = values_->inGroups();
    // Box k goes to row k / 2 and column k % 2. Five boxes land at (0,0), (0,1), (1,0), (1,1) and
    // (2,0).
    for (int k = 0; k < boxes.size(); ++k)
        groups->addWidget(boxes[k], k / 2, k % 2);

    CheckInclude = named(new QCheckBox(QStringLiteral("Include Style Tag")), "CheckInclude");
    CheckInclude->setFocusPolicy(Qt::ClickFocus); // Tab passes it by
    // The buttons get no parent here; they join the dialog once the footer layout is added to the
    // dialog's layout.
    const OkCancelHelp made = okCancelHelp(nullptr, QStringLiteral("&OK"));
    Button1 = made.ok;
    Button2 = made.cancel;
    Button3 = made.help;
    auto* foot = new QHBoxLayout;
    foot->addWidget(CheckInclude);
    foot->addStretch(1);
    foot->addWidget(Button1);
    foot->addWidget(Button2);
    foot->addWidget(Button3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addWidget(GroupBox4);
    layout->addLayout(groups);
    layout->addLayout(foot);
    // Once every control is in the dialog: a tab order joins one window's.
    values_->chainTabOrder(EditName, Button1);

    // clicked is not emitted by setChecked, so the initial state comes from the SetClass call
    // after these connections.
    connect(RadioSimple, &QRadioButton::clicked, this, &RuleDialog::SetClass);
    connect(RadioName, &QRadioButton::clicked, this, &RuleDialog::SetClass);
    connect(Button1, &QPushButton::clicked, this, &RuleDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // desc_ is read when Help is clicked, not when the dialog is built.
    connect(Button3, &QPushButton::clicked, this, [this] { ShowHelpTopic(QLatin1String(desc_.helpTopic)); });
    SetClass();

    // The size the texts need at the current font, then fixed; centred on
    // the screen, frame included (known once the window exists).
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    winId();
    // Without a parent the primary screen is used; with no screen at all the dialog stays where it
    // is.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize outer = frameGeometry().size();
        // This subtracts half the outer size from the centre. For an available area of
        // (0,0,1920,1040), centre() is (959,519), so a 500x400 frame gets its top-left at
        // (709,319).
        move(screen->availableGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
}

Selector RuleDialog::selector() const {
    // Both texts are read whichever radio is checked; the disabled class edit keeps whatever it
    // last held.
    return {RadioName->isChecked(), EditHTML->text(), EditName->text()};
}

void RuleDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the tag edit each time the dialog is shown, after the base class has done its
    // part.
    EditHTML->setFocus(Qt::OtherFocusReason);
}

void RuleDialog::SetClass() {
    // Only the class edit follows the radios; the tag edit stays enabled in both cases.
    wizard::WizardFrame::setEntryEnabled(EditName, RadioName->isChecked());
}

void RuleDialog::Button1Click() {
    if (const std::optional<QString> problem = selectorProblem(selector()))
        return platform::Ui::instance().showMessage(*problem);
    SetStyle();
}

// Out of sight before the main window reports a missing head; closed in
// every case afterwards, unless it went during that report.
void RuleDialog::SetStyle() {
    hide();
    // The watch tells whether the editor's SetStyle destroyed this dialog during its nested
    // report.
    const platform::WindowWatch watch(this);
    editor_.SetStyle(CheckInclude->isChecked(), buildRule(selector(), values_->declarations()));
    if (!watch.gone())
        done(QDialog::Rejected);
}

} // namespace styles
