/*
 * Builds the dialog shared by the two custom-button forms and drives it against CustomButtonStore.
 * The constructor lays out the slot list, caption box, text boxes and buttons, then wires them.
 * Each show the program itself makes refills the list from the settings with no slot chosen and
 * empties the boxes. Choosing a row calls ShowSlot, which reads that slot's texts from the store
 * and its caption from the main window's command. Apply and OK both go through saveChosen; Apply
 * then relists the slots, and OK closes the dialog if it still exists.
 */
#include "frame/CustomSlots.h"

#include "frame/MDIFrame.h"
#include "services/QuilHelp.h"
#include "frame/Registryset.h"
#include "platform/Application.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Texts are kept with CR LF between their lines; the boxes hold LF.
QString kept(const QPlainTextEdit* memo) {
    // The boxes hold LF, so "a\nb" is stored as "a\r\nb"; a null box (the JavaScript dialog's
    // MemoA) gives an empty string.
    return memo ? memo->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")) : QString();
}

} // namespace

CustomSlotsDialog::CustomSlotsDialog(CustomButtonStore::Family family, const Texts& texts, QWidget* parent)
    : QDialog(parent), family_(family) {
    setObjectName(QLatin1String(texts.objectName));
    setWindowTitle(QLatin1String(texts.title));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    Label1 = namedLabel(this, "Label1", QLatin1String(texts.intro));
    Label1->setWordWrap(true);
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->setFocusPolicy(Qt::ClickFocus);
    EditCaption = named(new QLineEdit(this), "EditCaption");
    // The limit matches the "8 Characters Max" label beside the box.
    EditCaption->setMaxLength(8);
    MemoB = named(new QPlainTextEdit(this), "MemoB");
    // Only with an after label does MemoA exist; ShowSlot's HTML branch uses it unchecked, so an
    // HTML-family dialog must pass an afterLabel.
    if (texts.afterLabel)
        MemoA = named(new QPlainTextEdit(this), "MemoA");
    const OkCancelHelp made = okCancelHelp(
        this, QStringLiteral("&OK"), {.ok = "Button2", .cancel = "Button3", .help = "Button4", .helpFirst = true});
    Button2 = made.ok;
    Button3 = made.cancel;
    Button4 = made.help;
    Button1 = named(new QPushButton(QStringLiteral("&Apply"), this), "Button1");
    setTabOrder(Button4, Button1); // between Help and OK, as in the row

    auto* fields = new QGridLayout;
    fields->addWidget(namedLabel(this, "Label2", QStringLiteral("Caption:")), 0, 0);
    fields->addWidget(EditCaption, 0, 1);
    fields->addWidget(namedLabel(this, "Label3", QStringLiteral("8 Characters Max")), 0, 2);
    fields->setColumnStretch(2, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(namedLabel(this, "Label4", QLatin1String(texts.beforeLabel)));
    right->addWidget(MemoB, 1);
    if (MemoA) {
        right->addWidget(namedLabel(this, "Label5", QLatin1String(texts.afterLabel)));
        right->addWidget(MemoA, 1);
    }
    auto* middle = new QHBoxLayout;
    middle->addWidget(ListBox1);
    middle->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button4);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    // The list is as wide as ten "W"s in its font, and the right-hand column takes the remaining
    // width.
    ListBox1->setFixedWidth(ListBox1->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWWWW")));
    // The dialog opens at no less than 440 by 320, even when its layout asks for less.
    resize(sizeHint().expandedTo(QSize(440, 320)));
    platform::centreOnScreen(*this);

    // A mouse press moves the current row before it selects it: the slot
    // shown follows the selection, however it was made.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { ShowSlot(chosenSlot()); });
    connect(Button1, &QPushButton::clicked, this, &CustomSlotsDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &CustomSlotsDialog::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button4, &QPushButton::clicked, this,
            [topic = QLatin1String(texts.helpTopic)] { ShowHelpTopic(topic); });
}

void CustomSlotsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window;
    // skipping them keeps the list and any text typed so far.
    if (event->spontaneous())
        return;
    FillSlotList();
    EditCaption->clear();
    MemoB->clear();
    if (MemoA)
        MemoA->clear();
}

void CustomSlotsDialog::FillSlotList() {
    const QStringList captions = CustomButtonStore().ReadCaptions(family_);
    // A list filled afresh has no slot chosen, and the boxes keep their text.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    for (int n = 1; n <= CustomButtonStore::kSlots; ++n)
        ListBox1->addItem(captions[n - 1].isEmpty() ? QStringLiteral("Button%1").arg(n) : captions[n - 1]);
    ListBox1->setCurrentRow(-1);
}

int CustomSlotsDialog::chosenSlot() const {
    const QList<QListWidgetItem*> chosen = ListBox1->selectedItems();
    // Row 0 is slot 1; with no selection the result is 0, which ShowSlot and saveChosen treat as
    // no slot.
    return chosen.isEmpty() ? 0 : ListBox1->row(chosen.first()) + 1;
}

void CustomSlotsDialog::ShowSlot(int n) {
    // Out of range, only the text boxes are cleared; the caption box keeps its text.
    if (n < 1 || n > CustomButtonStore::kSlots) {
        MemoB->clear();
        if (MemoA)
            MemoA->clear();
        return;
    }
    CustomButtonStore store;
    // For the HTML family, slot 3 gives the key "CH3"; the JavaScript family gives "CJ3".
    const QString key = CustomButtonStore::slotKey(family_, n);
    if (family_ == CustomButtonStore::Family::Html) {
        MemoB->setPlainText(pagetext::toLf(store.ReadHtmlBefore(key)));
        MemoA->setPlainText(pagetext::toLf(store.ReadHtmlAfter(key)));
    } else {
        MemoB->setPlainText(pagetext::toLf(store.ReadScriptValue(key)));
    }
    // The main window's button holds the stored caption.
    if (FrameForm)
        EditCaption->setText(FrameForm->Command(key)->text());
}

bool CustomSlotsDialog::saveChosen() {
    const int n = chosenSlot();
    // With no slot chosen nothing is written, and false keeps Apply from relisting the slots.
    if (n == 0)
        return false;
    const QString key = CustomButtonStore::slotKey(family_, n);
    CustomButtonStore store;
    const bool saved = family_ == CustomButtonStore::Family::Html
                           ? store.SaveHtmlButton(key, EditCaption->text(), kept(MemoB), kept(MemoA))
                           : store.SaveScriptButton(key, EditCaption->text(), kept(MemoB));
    if (!saved) {
        // The report may take the dialog with it; the watch tells whether it did, and then false
        // is returned so no caller touches it.
        const platform::WindowWatch watch(this);
        platform::Application::reportException(
            QStringLiteral("The custom button could not be saved to the settings file %1.")
                .arg(platform::Registry::fileForKey(quilkeys::kRoot)));
        if (watch.gone())
            return false;
    }
    // A failed save that was reported also returns true, so Apply still relists and OK still
    // closes.
    return true;
}

void CustomSlotsDialog::Button1Click() {
    // After relisting, no slot is chosen, so the boxes keep what they showed until another row is
    // picked.
    if (saveChosen())
        FillSlotList();
}

void CustomSlotsDialog::Button2Click() {
    // OK closes whether or not a slot was chosen or saved; accept() runs only if the dialog
    // survived any error report.
    const platform::WindowWatch watch(this);
    saveChosen();
    if (!watch.gone())
        accept();
}
