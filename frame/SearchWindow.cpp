/*
 * Builds the window that Find and Replace share. The constructor makes the search box, the option,
 * direction and scope buttons, Find and Cancel, all parented to the window. A derived window then
 * calls layOut with its own labelled rows and extra buttons, which arranges everything and checks
 * Down and Active document. options() and allDocuments() read the controls afresh on each call.
 * Two toggled connections keep "All open documents" searching down and "Up" limited to the active
 * document.
 */
#include "frame/SearchWindow.h"

#include "platform/Named.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Stacks two controls in a titled box. The box has no parent until a layout adds it and reparents
// it to the window.
QGroupBox* group(const QString& title, QWidget* first, QWidget* second) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

} // namespace

SearchWindow::SearchWindow(QWidget* parent, const char* name, const QString& caption, const QString& findCaption)
    : QDialog(parent) {
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    // A border with the system menu only; a window of the main window, so
    // it stays in front of it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setModal(false);

    // The controls are only positioned once layOut runs, so every derived constructor has to call
    // it.
    EditFind = named(new QLineEdit(this), "EditFind");
    CaseBox = named(new QCheckBox(QStringLiteral("Match Case"), this), "CaseBox");
    WordBox = named(new QCheckBox(QStringLiteral("Whole Word"), this), "WordBox");
    RadioDown = named(new QRadioButton(QStringLiteral("Down"), this), "RadioDown");
    RadioUp = named(new QRadioButton(QStringLiteral("Up"), this), "RadioUp");
    RadioActive = named(new QRadioButton(QStringLiteral("Active document"), this), "RadioActive");
    RadioAll = named(new QRadioButton(QStringLiteral("All open documents"), this), "RadioAll");
    ButFind = named(new QPushButton(findCaption, this), "ButFind");
    ButCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "ButCancel");
    // Only a switch to checked reacts. The unchecking that follows emits toggled(false), which is
    // ignored, so the two connections cannot set each other off in a loop.
    connect(RadioAll, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioDown->setChecked(true);
    });
    connect(RadioUp, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioActive->setChecked(true);
    });
    connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SearchWindow::layOut(const QList<QPair<QString, QLineEdit*>>& rows, const QList<QPushButton*>& buttons) {
    auto* texts = new QGridLayout;
    for (int i = 0; i < rows.size(); ++i) {
        auto* label = new QLabel(rows[i].first);
        label->setBuddy(rows[i].second);
        texts->addWidget(label, i, 0);
        texts->addWidget(rows[i].second, i, 1);
    }
    auto* groups = new QHBoxLayout;
    groups->addWidget(named(group(QStringLiteral("Options"), CaseBox, WordBox), "GroupOptions"));
    groups->addWidget(named(group(QStringLiteral("Direction"), RadioDown, RadioUp), "GroupDirection"));
    groups->addWidget(named(group(QStringLiteral("Scope"), RadioActive, RadioAll), "GroupScope"));

    auto* left = new QVBoxLayout;
    left->addLayout(texts);
    left->addLayout(groups);
    left->addStretch(1);

    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    column->addWidget(ButCancel);
    column->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(column);
    // SetFixedSize holds the window at its size hint, so the user cannot resize it and it follows
    // its contents' size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Each pair of choices is exclusive within its own group box, so they
    // are chosen once they are in them.
    RadioDown->setChecked(true);
    RadioActive->setChecked(true);
}

search::Options SearchWindow::options() const {
    // The brace order follows the fields of search::Options: matchCase, wholeWord, up.
    return {CaseBox->isChecked(), WordBox->isChecked(), RadioUp->isChecked()};
}

bool SearchWindow::allDocuments() const {
    // This is the same as RadioAll being checked, because the two are exclusive within their group
    // box.
    return !RadioActive->isChecked();
}

void SearchWindow::showBeside(const QWidget& main) {
    // Placement happens only when going from hidden to shown; a visible window the user moved
    // stays put. Example: a main frame at left 100 and width 1000 puts the left edge at 100 + 1000
    // - 382 = 718.
    if (!isVisible()) {
        const QRect frame = main.frameGeometry();
        move(frame.left() + frame.width() - 382, frame.top() + 120);
    }
    show();
    raise();
    activateWindow();
}
