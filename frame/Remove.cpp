/*
 * Builds and runs the dialog that removes one member from the open project. The constructor lays
 * out a label, a single-selection list and Remove and Cancel buttons. Each show that the program
 * asks for refills the list from the project file, and Remove hands the selected text to the
 * frame's RemoveFileFromProject, then closes the dialog if it still stands.
 */
#include "frame/Remove.h"

#include "frame/MDIFrame.h"
#include "frame/Projects.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/VisibleText.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFormRem::TFormRem(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormRem"));
    setWindowTitle(QStringLiteral("Remove File from Project"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(217, 298);
    move(400, 189);

    auto* label = named(new QLabel(QStringLiteral("Select a file to remove and click Remove."), this), "Label1");
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->setItemDelegate(new platform::VisibleTextDelegate(ListBox1));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Passing help as nullptr leaves the dialog without a Help button, so only ok and cancel are
    // used.
    const OkCancelHelp made = okCancelHelp(this, QStringLiteral("&Remove"), {.help = nullptr});
    Button1 = made.ok;
    Button2 = made.cancel;

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TFormRem::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormRem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring, so skipping
    // them keeps the list and its selection as they were.
    if (event->spontaneous())
        return;
    // Cleared first so that a reopened dialog never lists members twice; with no frame or no
    // project file the list stays empty.
    ListBox1->clear();
    if (FrameForm && !FrameForm->ProjectFile.isEmpty())
        for (const auto& [section, keys] : projects::members(FrameForm->ProjectFile))
            ListBox1->addItems(keys);
}

void TFormRem::Button1Click() {
    // Taken before the call, which may open its own prompts, so that reject() is reached only when
    // watch.gone() shows the dialog still stands.
    const platform::WindowWatch watch(this);
    const QList<QListWidgetItem*> chosen = ListBox1->selectedItems();
    // Single selection makes the first item the only one; with nothing selected the dialog still
    // closes.
    if (!chosen.isEmpty() && FrameForm)
        FrameForm->RemoveFileFromProject(chosen.first()->text()); // may ask about saving
    if (!watch.gone())
        reject();
}
