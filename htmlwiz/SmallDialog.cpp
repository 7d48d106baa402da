/*
 * Supplies the shared shape and closing rules of the small tag dialogs. AnswerDialog keeps
 * Cancelled in step with how a dialog closes while every close ends with Rejected, so openers read
 * Cancelled and not the exec result. SmallDialog builds the frameless panel with its grid and OK
 * and Cancel foot, and lets subclasses add captioned rows.
 */
#include "htmlwiz/SmallDialog.h"

#include "platform/Named.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace htmlwiz {

QHBoxLayout* okCancelButtons(const QString& ok, QPushButton*& button1, QPushButton*& button2) {
    const OkCancelHelp made = okCancelHelp(nullptr, ok, {.help = nullptr});
    button1 = made.ok;
    button2 = made.cancel;
    return okCancelRow(made);
}

void AnswerDialog::reject() {
    Cancelled = 1;
    QDialog::reject();
}

void AnswerDialog::answered() {
    // Cancelled is set before done() so it is already 0 when the opener's exec returns.
    Cancelled = 0;
    done(QDialog::Rejected);
}

void AnswerDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        Cancelled = 1;
    QDialog::showEvent(event);
}

void AnswerDialog::closeEvent(QCloseEvent* event) {
    done(QDialog::Rejected); // not reject(), which means Cancel
    event->accept();
}

SmallDialog::SmallDialog(const char* objectName, const QString& caption, bool stayOnTop,
                         QWidget* parent)
    : AnswerDialog(parent, Qt::Dialog | Qt::FramelessWindowHint
                          | (stayOnTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())) {
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    body_ = new QGridLayout;
    QHBoxLayout* buttons = okCancelButtons(QStringLiteral("&OK"), Button1, Button2);
    auto* inside = new QVBoxLayout(Panel1);
    inside->addLayout(body_);
    inside->addLayout(buttons);
    auto* outside = new QVBoxLayout(this);
    outside->setContentsMargins(0, 0, 0, 0);
    outside->addWidget(Panel1);
    // The fixed size follows the controls, and the dialog cannot be resized by hand.
    outside->setSizeConstraint(QLayout::SetFixedSize);
    // Cancel and Esc alike.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void SmallDialog::place(const QRect& windowFrame, int leftOffset) {
    move(windowFrame.left() + leftOffset, windowFrame.top() + 95);
}

void SmallDialog::addRow(const QString& caption, QWidget* control) {
    const int row = body_->rowCount();
    auto* label = new QLabel(caption);
    label->setTextFormat(Qt::PlainText);
    // The buddy lets a mnemonic in the caption move focus to the control.
    label->setBuddy(control);
    body_->addWidget(label, row, 0);
    body_->addWidget(control, row, 1);
}

} // namespace htmlwiz
