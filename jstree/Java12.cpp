/*
 * Builds a JavaScript statement that stores a Date object with a fixed date in a named variable.
 * values() copies the widgets into a DateValues: the year is the list index plus kFirstYear, the
 * month is the index counted from 0, and the day is the index plus 1. dateRefusal and dateText
 * work on that plain struct alone, and compose hands all three to composeFrom. RadioClick enables
 * only the lists and the milliseconds box that the checked format writes, and FormShow puts every
 * widget back to its first entry.
 */
#include "jstree/Java12.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jstree {
namespace {

// Indexed by DateValues::month, from 0 for January to 11 for December. The month list is filled
// from this table in the same order, so a list index is the month number dateText expects.
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// The year list runs from kFirstYear to kLastYear, ten entries. values() turns an index back into
// a year by adding kFirstYear, so index 3 gives 2003.
constexpr int kFirstYear = 2000, kLastYear = 2009;

// Pads to at least two digits with a leading zero: 7 gives "07" and 12 stays "12". A longer number
// is not cut.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

using Format = DateValues::Format;

} // namespace

// Only the variable is checked. The date parts come from fixed lists and the milliseconds text is
// not looked at, so an empty milliseconds box still yields a statement.
QString dateRefusal(const DateValues& v) {
    return v.variable.isEmpty() ? QStringLiteral("You need to provide a variable name to hold the Date Object!")
                                : QString();
}

// Worked example: month 2, day 5, year 2003, hour 9, minute 5, second 7 gives "March 05, 2003
// 9:05:07" for DateTime and 2003,2,5,9,5,7 for Numbers. The numeric forms keep the month counted
// from 0, as JavaScript's Date(year, month, ...) reads it.
QString dateText(const DateValues& v) {
    QString arguments;
    // A month outside 0 to 11 gives an empty name rather than an index past the table, so the date
    // text then starts with the space.
    const QString monthName = v.month >= 0 && v.month < 12 ? QLatin1String(kMonths[v.month]) : QString();
    const QString date = monthName + QLatin1Char(' ') + twoDigits(v.day) + QLatin1String(", ")
                         + QString::number(v.year);
    // The hour is not padded, so nine o'clock is written 9:05:07, while minutes and seconds always
    // get two digits.
    const QString time = QString::number(v.hour) + QLatin1Char(':') + twoDigits(v.minute) + QLatin1Char(':')
                         + twoDigits(v.second);
    const QStringList numbers = {QString::number(v.year), QString::number(v.month), QString::number(v.day),
                                 QString::number(v.hour), QString::number(v.minute), QString::number(v.second)};
    switch (v.format) {
    case Format::DateTime:
        arguments = QLatin1Char('"') + date + QLatin1Char(' ') + time + QLatin1Char('"');
        break;
    case Format::Date:
        arguments = QLatin1Char('"') + date + QLatin1Char('"');
        break;
    case Format::Numbers:
        // Unlike the two text forms, the numbers are unquoted and joined by commas with no spaces.
        arguments = numbers.join(QLatin1Char(','));
        break;
    case Format::ShortNumbers:
        // Keeps only year, month and day, the first three entries of numbers.
        arguments = numbers.mid(0, 3).join(QLatin1Char(','));
        break;
    case Format::Milliseconds:
        // The milliseconds text goes in unquoted and unchecked, exactly as typed.
        arguments = v.milliseconds;
        break;
    }
    // Every form ends with a semicolon and a CR LF pair.
    return QLatin1String("var ") + v.variable + QLatin1String(" = new Date(") + arguments + QLatin1String(");\r\n");
}

TFormJava12::TFormJava12(QWidget* parent) : BuilderDialog(parent) {
    Label1 = newInstruction(this, "Label1",
                            "This dialog will help you create a Date Object with a pre-defined date. Enter a "
                            "variable name to hold the object. Select the format of the date and define the date "
                            "for the object.");
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    EditVar = named(new QLineEdit(this), "EditVar");
    auto* variable = new QHBoxLayout;
    variable->addWidget(newLabel(this, "Label2", "Variable:", right));
    variable->addWidget(EditVar, 1);

    // The five radio buttons share GroupBox1 as parent, so Qt's default auto-exclusivity lets only
    // one of them be checked at a time.
    GroupBox1 = named(new QGroupBox(QStringLiteral("Formats"), this), "GroupBox1");
    auto radio = [this](const char* name, const char* text) {
        return named(new QRadioButton(QLatin1String(text), GroupBox1), name);
    };
    Radio1 = radio("Radio1", "Month dd, yyyy hh:mm:ss");
    Radio2 = radio("Radio2", "Month dd, yyyy");
    Radio3 = radio("Radio3", "yy, mm, dd, hh, mm, ss");
    Radio4 = radio("Radio4", "yy, mm, dd");
    Radio5 = radio("Radio5", "Milliseconds");
    EditMill = named(new QLineEdit(GroupBox1), "EditMill");

    auto list = [this](const char* name, const QStringList& items) {
        auto* combo = named(new QComboBox(GroupBox1), name);
        combo->addItems(items);
        return combo;
    };
    // The item order in each list must match the arithmetic in values(): the day is the index plus
    // 1, and the hour, minute and second equal their index.
    QStringList months, days, years, hours, sixty;
    for (const char* month : kMonths)
        months << QLatin1String(month);
    for (int d = 1; d <= 31; ++d)
        days << twoDigits(d);
    for (int y = kFirstYear; y <= kLastYear; ++y)
        years << QString::number(y);
    // Hours are written without padding, matching how dateText writes the hour.
    for (int h = 0; h <= 23; ++h)
        hours << QString::number(h);
    for (int m = 0; m <= 59; ++m)
        sixty << twoDigits(m);
    ComboMonth = list("ComboMonth", months);
    ComboDay = list("ComboDay", days);
    ComboYear = list("ComboYear", years);
    ComboHour = list("ComboHour", hours);
    ComboMin = list("ComboMin", sixty);
    ComboSec = list("ComboSec", sixty);

    // The formats down the left, the date's parts down the right, row by row.
    auto* grid = new QGridLayout(GroupBox1);
    // The formats fill rows 0 to 4, each spanning columns 0 and 1, and the milliseconds label and
    // box go in row 5. The six date parts take rows 0 to 5 in columns 2 and 3.
    const QList<QRadioButton*> radios = {Radio1, Radio2, Radio3, Radio4, Radio5};
    for (int row = 0; row < int(radios.size()); ++row)
        grid->addWidget(radios[row], row, 0, 1, 2);
    grid->addWidget(newLabel(GroupBox1, "Label9", "Milliseconds:", right), 5, 0);
    grid->addWidget(EditMill, 5, 1);
    const char* partLabels[] = {"Label3", "Label4", "Label5", "Label6", "Label7", "Label8"};
    const char* partTexts[] = {"Month:", "Day:", "Year:", "Hour:", "Minute:", "Second:"};
    const QList<QComboBox*> parts = {ComboMonth, ComboDay, ComboYear, ComboHour, ComboMin, ComboSec};
    for (int row = 0; row < int(parts.size()); ++row) {
        grid->addWidget(newLabel(GroupBox1, partLabels[row], partTexts[row], right), row, 2);
        grid->addWidget(parts[row], row, 3);
    }
    grid->setColumnMinimumWidth(2, 24);

    auto* column = new QVBoxLayout;
    column->addWidget(Label1);
    column->addLayout(variable);
    column->addWidget(GroupBox1);
    column->addLayout(buttonRow({"Button3", "Button1", "Button2"}, "IDH_object4", Button3, Button1, Button2));
    setUp("FormJava12", "Create  a Date Object with pre-defined date", column);

    // Radio1 is checked before the toggled connections exist, so RadioClick does not run here.
    Radio1->setChecked(true);
    // A change of format toggles two buttons, the one turned off and the one turned on, so
    // RadioClick runs twice. It reads only the current checked states, so both runs give the same
    // result.
    for (QRadioButton* r : radios)
        connect(r, &QRadioButton::toggled, this, &TFormJava12::RadioClick);

    chainTabOrder({EditVar, Button1, Button2, Button3, Radio1, Radio2, Radio3, Radio4, Radio5, EditMill, ComboMonth,
                   ComboDay, ComboYear, ComboHour, ComboMin, ComboSec});
}

DateValues TFormJava12::values() const {
    DateValues v;
    v.variable = EditVar->text();
    // Radio1 has no branch of its own; it, or no checked button at all, falls through to DateTime.
    v.format = Radio2->isChecked()   ? Format::Date
               : Radio3->isChecked() ? Format::Numbers
               : Radio4->isChecked() ? Format::ShortNumbers
               : Radio5->isChecked() ? Format::Milliseconds
                                     : Format::DateTime;
    v.year = kFirstYear + ComboYear->currentIndex();
    v.month = ComboMonth->currentIndex();
    v.day = ComboDay->currentIndex() + 1;
    v.hour = ComboHour->currentIndex();
    v.minute = ComboMin->currentIndex();
    v.second = ComboSec->currentIndex();
    v.milliseconds = EditMill->text();
    return v;
}

// Resets to an empty variable, the first format, milliseconds 1000 (disabled), and 1 January 2000
// 0:00:00 (index 0 of each list).
void TFormJava12::FormShow() {
    EditVar->clear();
    // If another format was checked, this toggles it off and RadioClick re-enables the lists. The
    // milliseconds box is disabled just below in either case.
    Radio1->setChecked(true);
    EditMill->setText(QStringLiteral("1000"));
    EditMill->setEnabled(false);
    paintByState(*EditMill);
    for (QComboBox* combo : {ComboDay, ComboHour, ComboMin, ComboSec, ComboYear, ComboMonth})
        combo->setCurrentIndex(0);
    EditVar->setFocus();
}

// Only the parts that the checked format writes take input.
void TFormJava12::RadioClick() {
    // Radio2 and Radio4 write no time, so they disable the hour, minute and second lists. Radio5
    // writes only the milliseconds, so it disables the month, day and year lists as well.
    const bool withTime = Radio1->isChecked() || Radio3->isChecked();
    const bool withDate = !Radio5->isChecked();
    for (QComboBox* combo : {ComboMonth, ComboDay, ComboYear})
        combo->setEnabled(withDate);
    for (QComboBox* combo : {ComboHour, ComboMin, ComboSec})
        combo->setEnabled(withTime);
    EditMill->setEnabled(Radio5->isChecked());
    paintByState(*EditMill);
}

// dateRefusal and dateText see only the DateValues snapshot, never the widgets.
QString TFormJava12::compose() { return composeFrom(values(), dateRefusal, dateText); }

} // namespace jstree
