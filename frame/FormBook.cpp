/*
 * Builds the Bookmarks chooser: a prompt, a single-selection list and OK and Cancel buttons. Each
 * show that does not come from the window system clears BookmarkName and sets Cancelled. OK or a
 * double-click records the selected name, clears Cancelled and accepts. Cancel, or any other route
 * to reject, clears the name and sets Cancelled.
 */
#include "frame/FormBook.h"

#include "platform/Application.h"
#include "platform/Named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

TFormBook::TFormBook(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormBook"));
    setWindowTitle(QStringLiteral("Bookmarks"));
    // A plain border: no buttons in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = namedLabel(this, "Label1", QStringLiteral("Select a bookmark to go to:"), Qt::AlignCenter);
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    const OkCancelHelp made = okCancelHelp(this, QStringLiteral("&OK"), {.help = nullptr});
    Button1 = made.ok;
    Button2 = made.cancel;

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(buttons);
    resize(std::max(sizeHint().width(), 162), std::max(sizeHint().height(), 223));
    platform::centreOnScreen(*this);

    connect(Button1, &QPushButton::clicked, this, &TFormBook::Button1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TFormBook::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormBook::reject);
}

void TFormBook::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only show() or exec() resets the result; a window-system show leaves it as it is.
    if (event->spontaneous())
        return;
    BookmarkName.clear();
    Cancelled = true;
}

// The last name selected in list order; "" when none is.
void TFormBook::Button1Click() {
    BookmarkName.clear();
    // With single selection at most one item matches. OK with nothing selected still gives an
    // empty name with Cancelled false.
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->isSelected())
            BookmarkName = ListBox1->item(i)->text();
    Cancelled = false;
    accept();
}

// QDialog's Escape key and close button also call reject(), so they reset the result the same way
// as the Cancel button.
void TFormBook::reject() {
    BookmarkName.clear();
    Cancelled = true;
    QDialog::reject();
}
