#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tovrix {

// Read, write and execute for owner, group and others, in that order.
using PermissionBoxes = std::array<bool, 9>;

// The numeric mode of the ticked boxes: one octal digit per class (4 read,
// 2 write, 1 execute), leading classes without any tick left out; empty
// when nothing is ticked. The defaults give "644".
QString PermissionModeText(const PermissionBoxes& boxes);

// "File Permissions": the nine boxes and the mode they make, shown as they
// change. OK leaves the mode in ModeText and clears Cancelled; closing the
// dialog any other way leaves Cancelled set.
class TFormMod : public QDialog {
    Q_OBJECT
public:
    explicit TFormMod(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr;
    // CheckBox1 to CheckBox9: owner, group, others; read, write, execute.
    std::array<QCheckBox*, 9> CheckBoxes{};
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr; // the mode text
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel
    QPushButton* ButHelp = nullptr;

    QString ModeText;
    bool Cancelled = true;

    PermissionBoxes Boxes() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowMode();
    void Button1Click();
};

} // namespace tovrix
