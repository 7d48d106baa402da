/*
 * Builds any of the nine prompt dialogs from one row of a table that fixes its object name, title,
 * prompt label, number of entries, entry-label numbering and radio buttons. The constructor
 * creates the controls, hands them to layOutPromptDialog and chains the tab order. The opener then
 * calls setTexts, shows the dialog and reads Entry1 to Entry4, Choice and Cancelled once it has
 * closed. Each program-initiated show clears the boxes and the entry results and reselects Radio1.
 * Only OK copies the typed texts and the chosen radio into the results and clears Cancelled.
 */
#include "jstree/JavaPrompt.h"

#include "services/QuilHelp.h"
#include "platform/Named.h"
#include "platform/WrappedLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>

#include <stdexcept>

namespace jstree {
namespace {

// One prompt class: its controls, and the width its prompt is wrapped to
// at the least (the designed width; a larger font widens the dialog).
struct PromptLayout {
    JavaDialog dialog;
    const char* name;        // the form's object name
    int promptWidth;
    bool centreOnDesktop;    // else on the screen
    const char* caption;     // as stored; every item sets its own
    const char* promptLabel; // "LabelTop" or "Label1"
    int entries;
    int firstEntryLabel;     // the number of the label beside Edit1; 0: none
    bool radios;
};

// A class missing from this table makes isPrompt false and makes the constructor throw. For
// example, Java7 puts its prompt in LabelTop and numbers its three entry labels from 1, giving
// Label1 to Label3. Java1 puts its prompt in Label1, so its single entry label becomes Label2.
constexpr PromptLayout kLayouts[] = {
    {JavaDialog::Java1, "FormJava1", 313, true, "", "Label1", 1, 2, true},
    {JavaDialog::Java2, "FormJava2", 329, false, "Declare Function", "LabelTop", 2, 1, false},
    {JavaDialog::Java4, "FormJava4", 297, false, "", "Label1", 1, 0, false},
    {JavaDialog::Java5, "FormJava5", 273, false, "", "Label1", 0, 0, true},
    {JavaDialog::Java7, "FormJava7", 297, false, "", "LabelTop", 3, 1, false},
    {JavaDialog::Java8, "FormJava8", 297, false, "", "LabelTop", 4, 1, false},
    {JavaDialog::Java13, "FormJava13", 321, false, "", "LabelTop", 2, 1, true},
    {JavaDialog::Java14, "FormJava14", 329, false, "", "LabelTop", 3, 1, true},
    {JavaDialog::Java15, "FormJava15", 329, false, "", "LabelTop", 4, 1, true},
};

// Linear search over the table; gives null for None and for the builder and New Array classes.
const PromptLayout* layoutOf(JavaDialog dialog) {
    for (const PromptLayout& layout : kLayouts)
        if (layout.dialog == dialog)
            return &layout;
    return nullptr;
}

} // namespace

bool TFormJavaPrompt::isPrompt(JavaDialog dialog) { return layoutOf(dialog) != nullptr; }

int TFormJavaPrompt::entryCount(JavaDialog dialog) {
    const PromptLayout* layout = layoutOf(dialog);
    return layout ? layout->entries : 0;
}

bool TFormJavaPrompt::hasRadios(JavaDialog dialog) {
    const PromptLayout* layout = layoutOf(dialog);
    return layout && layout->radios;
}

TFormJavaPrompt::TFormJavaPrompt(JavaDialog dialog, QWidget* parent) : QDialog(parent) {
    const PromptLayout* layout = layoutOf(dialog);
    if (!layout)
        throw std::invalid_argument("not a prompt dialog class");

    setObjectName(QLatin1String(layout->name));
    setWindowTitle(QLatin1String(layout->caption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    centreOnDesktop_ = layout->centreOnDesktop;

    QLabel** labelMembers[] = {&Label1, &Label2, &Label3, &Label4};
    // Stores each label in the member its name selects: "LabelTop" goes to LabelTop, otherwise the
    // digits after "Label" pick the slot, so "Label3" gives mid(5) = "3" and lands in Label3. The
    // table keeps every number between 1 and 4.
    auto makeLabel = [this, &labelMembers](const QString& name, bool wrapped = false) {
        QLabel* label = wrapped ? new platform::WrappedLabel(QString(), this) : new QLabel(this);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        if (name == QLatin1String("LabelTop"))
            LabelTop = label;
        else
            *labelMembers[name.mid(5).toInt() - 1] = label;
        return label;
    };

    prompt_ = makeLabel(QLatin1String(layout->promptLabel), true);

    QLineEdit** editMembers[] = {&Edit1, &Edit2, &Edit3, &Edit4};
    QList<PromptEntry> entries;
    for (int i = 0; i < layout->entries; ++i) {
        QLabel* label = nullptr;
        // A firstEntryLabel of 0 (Java4) leaves the entry without a label, and the layout then
        // spans its box across both columns.
        if (layout->firstEntryLabel) {
            label = makeLabel(QStringLiteral("Label%1").arg(layout->firstEntryLabel + i));
            // Indexed by entry position, not by label number, so setTexts can pair labels[i] with
            // the label beside Edit(i+1).
            entryLabels_[size_t(i)] = label;
        }
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        *editMembers[i] = edit;
        edits_[size_t(i)] = edit;
        entries.append({label, edit});
    }

    const OkCancelHelp buttons = okCancelHelp(this, QStringLiteral("&OK"));
    Button1 = buttons.ok;
    Button2 = buttons.cancel;
    Button3 = buttons.help;
    connect(Button1, &QPushButton::clicked, this, &TFormJavaPrompt::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormJavaPrompt::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormJavaPrompt::Button3Click);

    QList<QWidget*> below;
    if (layout->radios) {
        auto radio = [this](const char* name) {
            auto* r = new QRadioButton(this);
            r->setObjectName(QLatin1String(name));
            return r;
        };
        Radio1 = radio("Radio1");
        Radio2 = radio("Radio2");
        Radio1->setChecked(true);
        below << Radio1 << Radio2;
    }
    // The buttons go in as Help, OK, Cancel, which is the left-to-right order of the bottom row.
    layOutPromptDialog(*this, prompt_, layout->promptWidth, entries, below, {Button3, Button1, Button2});

    // Entries first, then OK, Cancel and Help, then the radio buttons.
    QList<QWidget*> order;
    for (QLineEdit* edit : edits_)
        if (edit)
            order << edit;
    order << Button1 << Button2 << Button3;
    if (Radio1)
        order << Radio1 << Radio2;
    // Links each control to the next, so Tab moves through the entries, then the three buttons,
    // then the radios.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TFormJavaPrompt::setTexts(const QString& prompt, const std::array<const char*, 7>& labels,
                               const std::array<const char*, 2>& radios) {
    prompt_->setText(prompt);
    // Only the first four label texts can be used, one per possible entry; unlabelled entries skip
    // theirs.
    for (size_t i = 0; i < entryLabels_.size(); ++i)
        if (entryLabels_[i])
            entryLabels_[i]->setText(QLatin1String(labels[i]));
    if (Radio1) {
        Radio1->setText(QLatin1String(radios[0]));
        Radio2->setText(QLatin1String(radios[1]));
    }
}

// Entries 5 to 7 of the answers stay empty, since a prompt has at most four boxes.
Answers TFormJavaPrompt::answers() const {
    Answers a;
    a.entries[0] = Entry1;
    a.entries[1] = Entry2;
    a.entries[2] = Entry3;
    a.entries[3] = Entry4;
    a.choice = Choice;
    return a;
}

void TFormJavaPrompt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows raised by the window system, such as a restore, neither recentre the dialog nor wipe
    // what was typed.
    if (event->spontaneous())
        return;
    if (QScreen* s = screen()) {
        // virtualGeometry spans every screen of the desktop; geometry covers only the screen the
        // dialog is on.
        const QRect area = centreOnDesktop_ ? s->virtualGeometry() : s->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    FormShow();
}

void TFormJavaPrompt::FormShow() {
    for (QLineEdit* edit : edits_)
        if (edit)
            edit->clear();
    Entry1.clear();
    Entry2.clear();
    Entry3.clear();
    Entry4.clear();
    if (Radio1)
        Radio1->setChecked(true);
    if (Edit1)
        Edit1->setFocus();
    // Stays true until OK, so closing by the title-bar button or Escape also counts as cancelled.
    Cancelled = true;
}

void TFormJavaPrompt::Button1Click() {
    QString* entries[] = {&Entry1, &Entry2, &Entry3, &Entry4};
    for (size_t i = 0; i < edits_.size(); ++i)
        if (edits_[i])
            *entries[i] = edits_[i]->text();
    if (Radio1)
        Choice = Radio1->isChecked() ? 1 : 2;
    Cancelled = false;
    accept();
}

void TFormJavaPrompt::Button2Click() {
    Cancelled = true;
    reject();
}

void TFormJavaPrompt::Button3Click() { showObjectHelp(); }

void layOutPromptDialog(QDialog& dialog, QLabel* prompt, int promptWidth, const QList<PromptEntry>& entries,
                        const QList<QWidget*>& below, const std::array<QPushButton*, 3>& buttons) {
    prompt->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    prompt->setMinimumWidth(promptWidth);

    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(prompt, 0, 0, 1, 2);
    for (const PromptEntry& entry : entries) {
        // rowCount is the next free row; the prompt fills row 0, so the first entry goes to row 1.
        const int row = grid->rowCount();
        if (entry.label) {
            entry.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(entry.label, row, 0);
            grid->addWidget(entry.edit, row, 1);
        } else {
            grid->addWidget(entry.edit, row, 0, 1, 2);
        }
    }
    for (QWidget* widget : below)
        grid->addWidget(widget, grid->rowCount(), 1);
    grid->setColumnStretch(1, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : buttons)
        row->addWidget(button);
    row->addStretch(1);
    // The stretches on both sides centre the buttons under the full width of the grid.
    grid->addLayout(row, grid->rowCount(), 0, 1, 2);
    // The size the texts need at the current font, and no other.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void showObjectHelp() {
    ShowHelpTopic(QStringLiteral("IDH_object26"));
}

} // namespace jstree
