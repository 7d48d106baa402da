#pragma once

#include "htmlwiz/SmallDialog.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace htmlwiz {

struct ListAnswers {
    bool ordered = true;
    QString start; // ordered lists only; "" leaves it out
    QString type;  // "" when none is chosen
};

struct ListTags {
    QString start; // "<OL ...>" or "<UL ...>" and CR LF
    QString end;   // "</OL>" or "</UL>", no line end
};

ListTags buildListTags(const ListAnswers& answers);

// The whole lines that a selection touches, and where they stand: from the
// start of the selection's first line to the start of the line after its
// last (or the end of the text). A selection that ends at the very start
// of a later line leaves that line out; one that ends inside a line takes
// it whole; an empty one takes the caret's line.
struct LineSpan {
    int start = 0;
    int length = 0;
    QStringList lines;
};
LineSpan wholeLines(const QString& text, int selectionStart, int selectionLength);

// The list in place of the lines: the start tag's line, "<LI>" and the first
// line (even an empty one), "<LI>" and each later line that is not empty,
// the end tag; each line ends in CR LF.
QString buildList(const ListTags& tags, const QStringList& lines);

} // namespace htmlwiz

// The list dialog. The opener turns the selected lines into a list unless
// Cancelled is 1.
class TFormList : public htmlwiz::SmallDialog {
    Q_OBJECT
public:
    explicit TFormList(QWidget* parent = nullptr);

    QString ListStartTag;
    QString ListEndTag;

    QLabel* Label1;
    QRadioButton* Radio1;
    QRadioButton* Radio2;
    QComboBox* ComboType;
    QLineEdit* EditStart;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Radio1Click();
    void Radio2Click();
    void Button1Click();
};
