/*
 * Implements the shared base of the builder dialogs, along with a few label and palette helpers. A
 * subclass builds its controls, takes a button row from buttonRow, and calls setUp last. Each show
 * made by the program centres the dialog, resets Cancelled and ResultText, and then calls the
 * subclass's FormShow. OK runs compose(): an empty result keeps the dialog open, and anything else
 * is stored in ResultText with Cancelled false before accept.
 */
#include "jstree/BuilderDialog.h"

#include "services/QuilHelp.h"
#include "platform/Named.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace jstree {

BuilderDialog::BuilderDialog(QWidget* parent) : QDialog(parent) {}

void BuilderDialog::setUp(const char* name, const char* caption, QLayout* layout) {
    setObjectName(QLatin1String(name));
    setWindowTitle(QLatin1String(caption));
    // Only the close box is offered; with SetFixedSize on the layout, the dialog takes its
    // layout's size and cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(layout);
}

QHBoxLayout* BuilderDialog::buttonRow(const ButtonNames& names, const char* helpTopic, QPushButton*& help,
                                      QPushButton*& ok, QPushButton*& cancel) {
    const OkCancelHelp made = okCancelHelp(
        this, QStringLiteral("&OK"), {.ok = names.ok, .cancel = names.cancel, .help = names.help, .helpFirst = true});
    help = made.help;
    ok = made.ok;
    cancel = made.cancel;
    for (QPushButton* b : {help, ok, cancel})
        b->setMinimumWidth(81);
    connect(ok, &QPushButton::clicked, this, &BuilderDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    const QString topic = QLatin1String(helpTopic);
    // topic is copied into the lambda, so the char pointer need not outlive this call.
    connect(help, &QPushButton::clicked, this, [topic] { ShowHelpTopic(topic); });

    auto* row = new QHBoxLayout;
    // Stretches on both sides centre the buttons in the row.
    row->addStretch();
    row->addWidget(help);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    return row;
}

// Centred on the screen, then reset.
void BuilderDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised dialog; only a
    // show made by the program resets the outcome and controls, so restoring keeps what was typed.
    if (event->spontaneous())
        return;
    if (QScreen* s = screen())
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
    // The outcome is reset before FormShow, so closing by Cancel or by the close box leaves
    // Cancelled true.
    Cancelled = true;
    ResultText.clear();
    FormShow();
}

// Every builder's text ends in a line break, so an empty one is a refusal.
void BuilderDialog::okClicked() {
    const QString text = compose();
    if (text.isEmpty())
        return;
    ResultText = text;
    Cancelled = false;
    accept();
}

QLabel* newLabel(QWidget* parent, const char* name, const char* text, Qt::Alignment alignment) {
    return namedLabel(parent, name, QLatin1String(text), alignment);
}

QLabel* newInstruction(QWidget* parent, const char* name, const char* text) {
    QLabel* label = newLabel(parent, name, text, Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QLabel* newNote(QWidget* parent, const char* name, const char* text) {
    QLabel* label = newLabel(parent, name, text, Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

void chainTabOrder(const QList<QWidget*>& order) {
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void paintByState(QWidget& box) {
    static const QColor white(0xFF, 0xFF, 0xFF);
    static const QColor silver(0xC0, 0xC0, 0xC0);
    QPalette palette = box.palette();
    // isEnabled is read at call time, so call this again after enabling or disabling the box.
    palette.setColor(QPalette::Base, box.isEnabled() ? white : silver);
    box.setPalette(palette);
}

} // namespace jstree
