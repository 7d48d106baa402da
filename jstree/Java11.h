#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jstree {

// The New Array dialog: a name and up to six items, and whether the array
// is dense (the items passed to the constructor). Its item sets its texts.
class TFormJava11 : public QDialog {
    Q_OBJECT
public:
    explicit TFormJava11(QWidget* parent = nullptr);

    // The item's texts: the prompt, the seven labels and the check box.
    void setTexts(const QString& prompt, const std::array<const char*, 7>& labels,
                  const QString& check);

    QLabel* LabelTop;
    std::array<QLabel*, 7> Label{};   // Label1 to Label7
    std::array<QLineEdit*, 7> Edit{}; // Edit1 to Edit7
    QCheckBox* CheckBox1;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    QPushButton* Button3; // Help

    // Results, read after the dialog has closed.
    bool Cancelled = true;
    bool Dense = false;
    std::array<QString, 7> Entry; // Entry1 (the name) to Entry7 (Item 6)

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Button1Click();
    void Button2Click();
};

// The array text: name = new Array(...) with the filled items quoted and
// comma-separated when dense, else the empty constructor and one
// assignment per filled item, at the index of its box. entries[0] is the
// name, entries[1] to entries[6] Items 1 to 6.
QString newArrayText(const std::array<QString, 7>& entries, bool dense);

} // namespace jstree
