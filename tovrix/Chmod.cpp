/*
 * Implements the File Permissions dialog and the function that turns its nine ticks into a mode
 * string. The constructor builds three group boxes of three check boxes each, ticked as rw-r--r--,
 * and every toggle refreshes the mode label through ShowMode. showEvent sets Cancelled again and
 * refreshes the label on each show, so a reused dialog starts out cancelled. OK stores the mode in
 * ModeText, clears Cancelled and accepts; Cancel rejects.
 */
#include "tovrix/Chmod.h"

#include "tovrix/Main.h"
#include "platform/Help.h"
#include "platform/Named.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovrix {

QString PermissionModeText(const PermissionBoxes& boxes) {
    QString text;
    for (int cls = 0; cls < 3; ++cls) {
        // For example, rw-r--r-- gives the digits 6, 4, 4, so "644". With ---r--r-- the owner's 0
        // is dropped, giving "44". A zero after a counted class is kept, so rwx------ gives "700".
        const int digit = (boxes[cls * 3] ? 4 : 0) + (boxes[cls * 3 + 1] ? 2 : 0) + (boxes[cls * 3 + 2] ? 1 : 0);
        // A class counts from the first one with a tick on.
        if (digit != 0 || !text.isEmpty())
            text += QChar(u'0' + digit);
    }
    return text;
}

TFormMod::TFormMod(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMod"));
    setWindowTitle(QStringLiteral("File Permissions"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Label1 = namedLabel(this, "Label1",
                        QStringLiteral("Choose the permissions you would like to set and click OK. These "
                                       "commands are usually only available on UNIX servers."));
    Label1->setWordWrap(true);

    const char* const groupNames[3] = {"GroupBox1", "GroupBox2", "GroupBox3"};
    const QString groupTitles[3] = {QStringLiteral("Owner Permissions"), QStringLiteral("Group Permissions"),
                                    QStringLiteral("Other Permissions")};
    const QString boxTitles[3] = {QStringLiteral("Readable"), QStringLiteral("Writable"),
                                  QStringLiteral("Executable")};
    // rw-r--r--
    const PermissionBoxes defaults{true, true, false, true, false, false, true, false, false};
    // Pointers to the members, so the loop can fill GroupBox1 to GroupBox3.
    QGroupBox** groups[3] = {&GroupBox1, &GroupBox2, &GroupBox3};
    auto* groupRow = new QHBoxLayout;
    for (int g = 0; g < 3; ++g) {
        auto* group = named(new QGroupBox(groupTitles[g], this), groupNames[g]);
        *groups[g] = group;
        auto* column = new QVBoxLayout(group);
        for (int b = 0; b < 3; ++b) {
            const int i = g * 3 + b;
            auto* box = new QCheckBox(boxTitles[b], group);
            // Box i + 1 is owner, group or others by g and read, write or execute by b, the order
            // PermissionModeText reads.
            box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
            box->setChecked(defaults[i]);
            // Connected after setChecked, so no toggle fires during construction while Label3 does
            // not exist yet.
            connect(box, &QCheckBox::toggled, this, &TFormMod::ShowMode);
            column->addWidget(box);
            CheckBoxes[i] = box;
        }
        groupRow->addWidget(group);
    }

    Label2 = namedLabel(this, "Label2", QStringLiteral("CHMOD:"), Qt::AlignRight | Qt::AlignVCenter);
    // The text matches the default ticks, and showEvent recomputes it anyway.
    Label3 = namedLabel(this, "Label3", QStringLiteral("644"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label3->setFont(bold);
    // Room for the longest mode, so that the row does not move as it changes.
    Label3->setMinimumWidth(Label3->fontMetrics().horizontalAdvance(QStringLiteral("7777")));

    const OkCancelHelp made = okCancelHelp(this, QStringLiteral("&OK"), {.help = "ButHelp"});
    Button1 = made.ok;
    Button2 = made.cancel;
    ButHelp = made.help;
    connect(Button1, &QPushButton::clicked, this, &TFormMod::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButHelp, &QPushButton::clicked, this,
            [] { platform::Help::instance().showTopic(kHelpFile, QStringLiteral("IDH_chmod")); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label2);
    bottom->addWidget(Label3);
    bottom->addStretch(1);
    for (QPushButton* b : {Button1, Button2, ButHelp})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(groupRow);
    layout->addLayout(bottom);
    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

PermissionBoxes TFormMod::Boxes() const {
    PermissionBoxes boxes{};
    for (int i = 0; i < 9; ++i)
        boxes[i] = CheckBoxes[i]->isChecked();
    return boxes;
}

void TFormMod::showEvent(QShowEvent* event) {
    // Set on every show, so an OK from an earlier showing does not carry over.
    Cancelled = true;
    ShowMode();
    QDialog::showEvent(event);
}

void TFormMod::ShowMode() {
    Label3->setText(PermissionModeText(Boxes()));
}

void TFormMod::Button1Click() {
    // The mode is worked out again from the boxes rather than read back from Label3.
    ModeText = PermissionModeText(Boxes());
    Cancelled = false;
    accept();
}

} // namespace tovrix
