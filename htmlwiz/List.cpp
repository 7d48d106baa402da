/*
 * Turns the selected lines of the document into an HTML ordered or unordered list. The free
 * functions do the text work without widgets: buildListTags makes the start and end tags from the
 * answers, wholeLines widens a selection to the whole lines it touches, and buildList wraps those
 * lines in the tags with <LI> marks. TFormList gathers the answers, resets itself on each show it
 * is asked for, and on OK leaves the tags in ListStartTag and ListEndTag for the opener.
 */
#include "htmlwiz/List.h"

#include "platform/Named.h"
#include "wizard/WizardFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace htmlwiz {

namespace {

// Radio1Click and Radio2Click swap ComboType between this list and the next, and the chosen text
// goes into the type attribute as it stands.
const QStringList kOrderedTypes = {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("I"),
                                   QStringLiteral("i"), QStringLiteral("1")};
const QStringList kUnorderedTypes = {QStringLiteral("circle"), QStringLiteral("disc"),
                                     QStringLiteral("square")};

} // namespace

// The tag is built by appending, with start before type. Ordered with start "3" and type "i" gives
// <OL start="3" type="i"> and CR LF, while unordered drops any start and gives <UL type="disc">
// and CR LF.
ListTags buildListTags(const ListAnswers& a) {
    ListTags tags;
    if (a.ordered) {
        tags.start = QStringLiteral("<OL");
        if (!a.start.isEmpty())
            tags.start += QStringLiteral(" start=\"") + a.start + QLatin1Char('"');
        tags.end = QStringLiteral("</OL>");
    } else {
        tags.start = QStringLiteral("<UL");
        tags.end = QStringLiteral("</UL>");
    }
    if (!a.type.isEmpty())
        tags.start += QStringLiteral(" type=\"") + a.type + QLatin1Char('"');
    tags.start += QStringLiteral(">\r\n");
    return tags;
}

// Both ends are clamped into the text first. With "ab\ncd\nef", start 1 and length 3 ends inside
// "cd", so the span is 0 to 6 and lines are ["ab","cd"]. Start 0 and length 3 ends just after the
// first break, so the span is 0 to 3 and lines are ["ab"]. Empty text gives one empty line.
LineSpan wholeLines(const QString& text, int selectionStart, int selectionLength) {
    const auto clamp = [&](qsizetype pos) { return std::clamp<qsizetype>(pos, 0, text.size()); };
    const qsizetype start = clamp(selectionStart);
    const qsizetype end = clamp(qsizetype(selectionStart) + selectionLength);
    // The first line's start, and the end of the last line's break.
    const qsizetype first = start == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), start - 1) + 1;
    qsizetype stop = end;
    const bool endsAtLineStart = end > start && text[end - 1] == QLatin1Char('\n');
    if (!endsAtLineStart) {
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), end);
        stop = lineEnd < 0 ? text.size() : lineEnd + 1;
    }
    LineSpan span;
    span.start = int(first);
    span.length = int(stop - first);
    QString lines = text.mid(first, stop - first);
    // Dropping only the last break stops split from adding an empty line after it; any CR before a
    // break stays on its line.
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    span.lines = lines.split(QLatin1Char('\n'));
    return span;
}

QString buildList(const ListTags& tags, const QStringList& lines) {
    // Skipping empty parts strips the start tag's own CR LF, so the join gives it exactly one.
    // Lines ["a","","b"] under <UL> give <UL>, <LI>a, <LI>b and </UL>, each ending in CR LF.
    QStringList out = tags.start.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (i == 0 || !lines[i].isEmpty())
            out << QStringLiteral("<LI>") + lines[i];
    out << tags.end;
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace htmlwiz

TFormList::TFormList(QWidget* parent) : SmallDialog("FormList", QString(), false, parent) {
    Label1 = named(new QLabel(QStringLiteral(
                       "Select the text of your list and then set the type and properties.")),
                   "Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Radio1 = named(new QRadioButton(QStringLiteral("Ordered List")), "Radio1");
    Radio2 = named(new QRadioButton(QStringLiteral("Unordered List")), "Radio2");
    ComboType = named(new QComboBox, "ComboType");
    ComboType->setFocusPolicy(Qt::ClickFocus); // left out of the Tab order
    EditStart = named(new QLineEdit, "EditStart");
    body()->addWidget(Label1, 0, 0, 1, 2);
    body()->addWidget(Radio1, 1, 0, 1, 2);
    body()->addWidget(Radio2, 2, 0, 1, 2);
    addRow(QStringLiteral("Type:"), ComboType);
    addRow(QStringLiteral("Start:"), EditStart);
    // The explanation wraps at the width the controls give the dialog.
    Label1->setMinimumWidth(Label1->fontMetrics().averageCharWidth() * 30);
    connect(Radio1, &QRadioButton::clicked, this, &TFormList::Radio1Click);
    connect(Radio2, &QRadioButton::clicked, this, &TFormList::Radio2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormList::Button1Click);
}

void TFormList::showEvent(QShowEvent* event) {
    // Only a show the program asks for resets the form. A show from the window system, such as a
    // restore, keeps what was typed.
    if (!event->spontaneous())
        FormShow();
    SmallDialog::showEvent(event);
}

void TFormList::FormShow() {
    Radio1->setChecked(true);
    EditStart->clear();
    ListStartTag.clear();
    ListEndTag.clear();
    Radio1Click();
}

void TFormList::Radio1Click() {
    ComboType->clear();
    ComboType->addItems(htmlwiz::kOrderedTypes);
    // No type is picked at first, so Button1Click passes an empty type and the tag gets no type
    // attribute.
    ComboType->setCurrentIndex(-1);
    wizard::WizardFrame::setEntryEnabled(EditStart, true);
}

// An unordered list has no start number.
void TFormList::Radio2Click() {
    ComboType->clear();
    ComboType->addItems(htmlwiz::kUnorderedTypes);
    ComboType->setCurrentIndex(-1);
    EditStart->clear();
    wizard::WizardFrame::setEntryEnabled(EditStart, false);
}

void TFormList::Button1Click() {
    const htmlwiz::ListTags tags = htmlwiz::buildListTags(
        {Radio1->isChecked(), EditStart->text(),
         ComboType->currentIndex() >= 0 ? ComboType->currentText() : QString()});
    ListStartTag = tags.start;
    ListEndTag = tags.end;
    answered();
}
