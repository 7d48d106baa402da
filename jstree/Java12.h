#pragma once

#include "jstree/BuilderDialog.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jstree {

// What the date builder was given: the variable, the form of the Date
// constructor's arguments and the date as the lists show it.
struct DateValues {
    enum class Format {
        DateTime,     // "Month dd, yyyy hh:mm:ss"
        Date,         // "Month dd, yyyy"
        Numbers,      // year, month, day, hours, minutes, seconds
        ShortNumbers, // year, month, day
        Milliseconds, // since 1 January 1970, as typed
    };
    QString variable;
    Format format = Format::DateTime;
    int year = 2000;
    int month = 0; // 0 January to 11 December
    int day = 1;
    int hour = 0; // 0 to 23
    int minute = 0;
    int second = 0;
    QString milliseconds = QStringLiteral("1000");
};

// What the author is told when no statement can be written; "" when it can.
QString dateRefusal(const DateValues& values);
// var variable = new Date(...); in the chosen form, which JavaScript reads
// as the date the lists show: the month by its name, or counted from 0 in
// the numeric forms, whose numbers have no leading zeros.
QString dateText(const DateValues& values);

// The date builder: composes the statement itself at OK.
class TFormJava12 : public BuilderDialog {
    Q_OBJECT
public:
    explicit TFormJava12(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* EditVar;
    QGroupBox* GroupBox1; // the formats and the date
    QRadioButton* Radio1;
    QRadioButton* Radio2;
    QRadioButton* Radio3;
    QRadioButton* Radio4;
    QRadioButton* Radio5;
    QComboBox* ComboMonth;
    QComboBox* ComboDay;
    QComboBox* ComboHour;
    QComboBox* ComboMin;
    QComboBox* ComboSec;
    QLineEdit* EditMill;
    QComboBox* ComboYear;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    QPushButton* Button3; // Help

    DateValues values() const;

protected:
    void FormShow() override;
    QString compose() override;

private:
    void RadioClick();
};

} // namespace jstree
