/*
 * Runs the horizontal rule dialog. The constructor lays out the align, size, shade and width
 * controls, and each show the program asks for resets them through FormShow. On OK, Button1Click
 * gathers them into RuleAnswers, turns them into one HR tag with buildRule and inserts it through
 * the editor.
 */
#include "htmlwiz/HorzRule.h"

#include "services/EditorServices.h"
#include "platform/Named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace htmlwiz {

// Align and width are always written, size only when typed, and noshade only when checked; for
// example center, "2", checked and "50%" give <HR align="center" size="2" noshade width="50%">.
QString buildRule(const RuleAnswers& a) {
    QString tag = QStringLiteral("<HR align=\"") + a.align + QLatin1Char('"');
    if (!a.size.isEmpty())
        tag += QStringLiteral(" size=\"") + a.size + QLatin1Char('"');
    if (a.noShade)
        tag += QStringLiteral(" noshade");
    return tag + QStringLiteral(" width=\"") + a.width + QStringLiteral("\">");
}

} // namespace htmlwiz

TFormHorzRule::TFormHorzRule(EditorServices& editor, QWidget* parent)
    : SmallDialog("FormHorzRule", QStringLiteral("Horizontal Rule"), true, parent), editor_(editor) {
    ComboAlign = named(new QComboBox, "ComboAlign");
    ComboAlign->addItems({QStringLiteral("center"), QStringLiteral("left"), QStringLiteral("right")});
    EditSize = named(new QLineEdit, "EditSize");
    CheckNo = named(new QCheckBox(QStringLiteral("No Shade")), "CheckNo");
    ComboWidth = named(new QComboBox, "ComboWidth");
    // Ten widths, 10% to 100% in steps of ten.
    for (int percent = 10; percent <= 100; percent += 10)
        ComboWidth->addItem(QStringLiteral("%1%").arg(percent));
    // The lists and the check box are left out of the Tab order.
    for (QWidget* w : {static_cast<QWidget*>(ComboAlign), static_cast<QWidget*>(CheckNo),
                       static_cast<QWidget*>(ComboWidth)})
        w->setFocusPolicy(Qt::ClickFocus);
    addRow(QStringLiteral("Align:"), ComboAlign);
    addRow(QStringLiteral("Size in pixels:"), EditSize);
    // Placed in column 1 of a new row, under the fields, with no caption of its own.
    body()->addWidget(CheckNo, body()->rowCount(), 1);
    addRow(QStringLiteral("Width:"), ComboWidth);
    connect(Button1, &QPushButton::clicked, this, &TFormHorzRule::Button1Click);
}

void TFormHorzRule::showEvent(QShowEvent* event) {
    // Only a show the program asks for resets the choices; a spontaneous one from the window
    // system, such as restoring the window, keeps what the author set.
    if (!event->spontaneous())
        FormShow();
    SmallDialog::showEvent(event);
}

void TFormHorzRule::FormShow() {
    ComboAlign->setCurrentText(QStringLiteral("center"));
    ComboWidth->setCurrentText(QStringLiteral("100%"));
    CheckNo->setChecked(false);
}

void TFormHorzRule::Button1Click() {
    htmlwiz::RuleAnswers a;
    a.align = ComboAlign->currentText();
    a.size = EditSize->text();
    a.noShade = CheckNo->isChecked();
    a.width = ComboWidth->currentText();
    editor_.InsertText(htmlwiz::buildRule(a));
    answered();
}
