#pragma once

#include "jstree/BuilderDialog.h"

#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jstree {

// What the object builder was given.
struct ObjectValues {
    QString name;
    bool constructor = false;          // false: an object initialiser
    QString variable;                  // the constructor form's new object
    std::array<QString, 4> properties; // row by row
    std::array<QString, 4> values;     // each on its property's row
};

// What the author is told when the values make no object; "" when they do.
QString objectRefusal(const ObjectValues& values);
// The initialiser, or the constructor function and a new object made with
// it. A row counts when its property is not the empty text; its value is
// written as typed, empty or not.
QString objectText(const ObjectValues& values);

// The object builder ("Create an Object"): composes the text itself at OK.
class TFormJava3 : public BuilderDialog {
    Q_OBJECT
public:
    explicit TFormJava3(QWidget* parent = nullptr);

    QLabel* LabelTop;
    QLineEdit* EditName;
    QLineEdit* EditVar;
    std::array<QLineEdit*, 4> EditP{}; // EditP1 to EditP4
    std::array<QLineEdit*, 4> EditV{}; // EditV1 to EditV4
    QRadioButton* Radio1; // object initialiser
    QRadioButton* Radio2; // constructor
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QPushButton* ButtonHelp;
    QLabel* Label11; // the note on quoting

    ObjectValues values() const;

protected:
    void FormShow() override;
    QString compose() override;

private:
    void RadioClick();
};

} // namespace jstree
