#include "jstree/JavaPrompt.h"

#include "frame/QuilHelp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>

#include <stdexcept>

namespace jstree {
namespace {

// The layout of one prompt class, in pixels of the client area. Each entry
// box has its label standing 2 pixels lower to its left.
struct PromptLayout {
    JavaDialog dialog;
    const char* name;        // the form's object name
    QSize client;
    bool centreOnDesktop;    // else on the screen
    const char* caption;     // as stored; every item sets its own
    const char* promptLabel; // "LabelTop" or "Label1"
    QRect prompt;
    int entries;
    int firstEntryLabel;     // the number of the label beside Edit1; 0: none
    int labelLeft, labelWidth;
    int editLeft, editWidth;
    std::array<int, 4> editTops;
    bool radios;
    int radioLeft;
    std::array<int, 2> radioWidths;
    std::array<int, 2> radioTops;
    int buttonTop;
    std::array<int, 3> buttonLefts; // Help, OK, Cancel
};

// clang-format off
constexpr PromptLayout kLayouts[] = {
    {JavaDialog::Java1, "FormJava1", {327, 160}, true, "", "Label1", {8, 8, 313, 41},
     1, 2, 0, 81, 88, 233, {54}, true, 88, {233, 233}, {80, 104}, 128, {32, 120, 208}},
    {JavaDialog::Java2, "FormJava2", {345, 145}, false, "Declare Function", "LabelTop", {8, 8, 329, 33},
     2, 1, 8, 89, 104, 233, {56, 80}, false, 0, {}, {}, 112, {48, 136, 224}},
    {JavaDialog::Java4, "FormJava4", {313, 106}, false, "", "Label1", {8, 8, 297, 33},
     1, 0, 0, 0, 8, 297, {40}, false, 0, {}, {}, 72, {32, 120, 208}},
    {JavaDialog::Java5, "FormJava5", {289, 129}, false, "", "Label1", {8, 8, 273, 25},
     0, 0, 0, 0, 0, 0, {}, true, 40, {217, 225}, {40, 64}, 96, {16, 104, 192}},
    {JavaDialog::Java7, "FormJava7", {315, 161}, false, "", "LabelTop", {8, 8, 297, 33},
     3, 1, 0, 73, 80, 225, {48, 72, 96}, false, 0, {}, {}, 128, {32, 120, 208}},
    {JavaDialog::Java8, "FormJava8", {313, 201}, false, "", "LabelTop", {8, 8, 297, 49},
     4, 1, 0, 89, 96, 209, {64, 88, 112, 136}, false, 0, {}, {}, 168, {32, 120, 208}},
    {JavaDialog::Java13, "FormJava13", {337, 191}, false, "", "LabelTop", {8, 8, 321, 41},
     2, 1, 8, 89, 104, 225, {56, 80}, true, 104, {225, 225}, {112, 136}, 160, {40, 128, 216}},
    {JavaDialog::Java14, "FormJava14", {345, 216}, false, "", "LabelTop", {8, 8, 329, 41},
     3, 1, 8, 89, 104, 233, {56, 80, 104}, true, 104, {233, 233}, {136, 160}, 184, {48, 136, 224}},
    {JavaDialog::Java15, "FormJava15", {344, 234}, false, "", "LabelTop", {8, 8, 329, 41},
     4, 1, 8, 89, 104, 233, {56, 80, 104, 128}, true, 104, {233, 233}, {152, 176}, 200, {48, 136, 224}},
};
// clang-format on

const PromptLayout* layoutOf(JavaDialog dialog) {
    for (const PromptLayout& layout : kLayouts)
        if (layout.dialog == dialog)
            return &layout;
    return nullptr;
}

constexpr int kEditHeight = 21;
constexpr int kLabelHeight = 17;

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
    setFixedSize(layout->client);
    centreOnDesktop_ = layout->centreOnDesktop;

    QLabel** labelMembers[] = {&Label1, &Label2, &Label3, &Label4};
    auto makeLabel = [this, &labelMembers](const QString& name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        if (name == QLatin1String("LabelTop"))
            LabelTop = label;
        else
            *labelMembers[name.mid(5).toInt() - 1] = label;
        return label;
    };

    prompt_ = makeLabel(QLatin1String(layout->promptLabel));
    prompt_->setGeometry(layout->prompt);
    prompt_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    prompt_->setWordWrap(true);

    QLineEdit** editMembers[] = {&Edit1, &Edit2, &Edit3, &Edit4};
    for (int i = 0; i < layout->entries; ++i) {
        const int top = layout->editTops[size_t(i)];
        if (layout->firstEntryLabel) {
            QLabel* label = makeLabel(QStringLiteral("Label%1").arg(layout->firstEntryLabel + i));
            label->setGeometry(layout->labelLeft, top + 2, layout->labelWidth, kLabelHeight);
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
            entryLabels_[size_t(i)] = label;
        }
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setGeometry(layout->editLeft, top, layout->editWidth, kEditHeight);
        *editMembers[i] = edit;
        edits_[size_t(i)] = edit;
    }

    auto button = [this, layout](const char* name, const char* text, int place) {
        auto* b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(layout->buttonLefts[size_t(place)], layout->buttonTop, 81, 25);
        return b;
    };
    Button1 = button("Button1", "&OK", 1);
    Button2 = button("Button2", "&Cancel", 2);
    Button3 = button("Button3", "&Help", 0);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFormJavaPrompt::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormJavaPrompt::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormJavaPrompt::Button3Click);

    if (layout->radios) {
        auto radio = [this, layout](const char* name, int i) {
            auto* r = new QRadioButton(this);
            r->setObjectName(QLatin1String(name));
            r->setGeometry(layout->radioLeft, layout->radioTops[size_t(i)],
                           layout->radioWidths[size_t(i)], kLabelHeight);
            return r;
        };
        Radio1 = radio("Radio1", 0);
        Radio2 = radio("Radio2", 1);
        Radio1->setChecked(true);
    }

    // Entries first, then OK, Cancel and Help, then the radio buttons.
    QList<QWidget*> order;
    for (QLineEdit* edit : edits_)
        if (edit)
            order << edit;
    order << Button1 << Button2 << Button3;
    if (Radio1)
        order << Radio1 << Radio2;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TFormJavaPrompt::setTexts(const QString& prompt, const std::array<const char*, 7>& labels,
                               const std::array<const char*, 2>& radios) {
    prompt_->setText(prompt);
    for (size_t i = 0; i < entryLabels_.size(); ++i)
        if (entryLabels_[i])
            entryLabels_[i]->setText(QLatin1String(labels[i]));
    if (Radio1) {
        Radio1->setText(QLatin1String(radios[0]));
        Radio2->setText(QLatin1String(radios[1]));
    }
}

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
    if (event->spontaneous())
        return;
    if (QScreen* s = screen()) {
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

void showObjectHelp() {
    ShowHelpTopic(QStringLiteral("IDH_object26"));
}

} // namespace jstree
