/*
 * Builds the Replace window on the shared SearchWindow base by adding a replacement field and
 * Replace and Replace All buttons, and sends each button's click through act to FrameForm's search
 * methods with the search text, replacement and allDocuments setting. Find Next is enabled only
 * while the search text is non-empty. Replace and Replace All are enabled only when FrameForm's
 * SetReplaceButtons reports an editor selection, and they stay disabled when there is no
 * FrameForm. The buttons are refreshed on each show, on each change to the search text, on each
 * key or mouse release in it, and after each action if the window still exists.
 */
#include "frame/FormRep.h"

#include "frame/MDIFrame.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <functional>

frame::MadeOnUse<TFormRep> FormRep;

TFormRep::TFormRep(QWidget* parent)
    : SearchWindow(parent, "FormRep", QStringLiteral("Quillomatic Replace"), QStringLiteral("&Find Next")) {
    EditRep = named(new QLineEdit(this), "EditRep");
    ButRep = named(new QPushButton(QStringLiteral("&Replace"), this), "ButRep");
    ButRepAll = named(new QPushButton(QStringLiteral("Replace &All"), this), "ButRepAll");
    // Replace is the button marked default, and Find Next is kept from taking that role when it
    // has focus.
    ButFind->setAutoDefault(false);
    ButRep->setDefault(true);
    layOut({{QStringLiteral("Search Text:"), EditFind}, {QStringLiteral("Replace Text:"), EditRep}},
           {ButFind, ButRep, ButRepAll});
    // Starts with all three buttons disabled: the search text is still empty and no selection is
    // known until the first refresh.
    setButtons(false);
    // Also as each key or click in the search text ends: the author may
    // have selected something else in the editor meanwhile.
    connect(EditFind, &QLineEdit::textChanged, this, &TFormRep::refreshButtons);
    // Lets eventFilter see key and mouse releases in the search field, which textChanged does not
    // report.
    EditFind->installEventFilter(this);
    connect(ButFind, &QPushButton::clicked, this, &TFormRep::ButFindClick);
    connect(ButRep, &QPushButton::clicked, this, &TFormRep::ButRepClick);
    connect(ButRepAll, &QPushButton::clicked, this, &TFormRep::ButRepAllClick);
}

void TFormRep::setButtons(bool editorSelection) {
    ButFind->setEnabled(!EditFind->text().isEmpty());
    ButRep->setEnabled(editorSelection);
    ButRepAll->setEnabled(editorSelection);
}

void TFormRep::refreshButtons() {
    if (FrameForm)
        FrameForm->SetReplaceButtons();
    else
        setButtons(false);
}

bool TFormRep::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditFind && (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease))
        refreshButtons();
    // The event is only observed here, never consumed.
    return SearchWindow::eventFilter(watched, event);
}

void TFormRep::showEvent(QShowEvent* event) {
    SearchWindow::showEvent(event);
    // The editor's selection may have changed while the window was hidden, so the buttons are
    // worked out again at each show.
    refreshButtons();
    EditRep->setFocus();
}

void TFormRep::ButFindClick() {
    act([this](TFrameForm& frame) { frame.FindNextForReplace(EditFind->text(), allDocuments()); });
}

void TFormRep::ButRepClick() {
    act([this](TFrameForm& frame) { frame.ReplaceNext(EditFind->text(), EditRep->text(), allDocuments()); });
}

void TFormRep::ButRepAllClick() {
    act([this](TFrameForm& frame) { frame.ReplaceAll(EditFind->text(), EditRep->text(), allDocuments()); });
}

// An action may end in a question, during which anything may happen to
// the main window: the buttons are set only while it is there.
void TFormRep::act(const std::function<void(TFrameForm&)>& action) {
    if (!FrameForm)
        return;
    // If the action destroys this window, for example while a question is open, watch.gone()
    // becomes true and the refresh is skipped.
    const platform::WindowWatch watch(this);
    action(*FrameForm);
    if (!watch.gone())
        refreshButtons();
}
