/*
 * Defines the program's one Find window: a search box whose Find button stays disabled while the
 * box is empty, and which passes the text and the all-documents choice to the main window's
 * FindNext.
 */
#include "frame/FindForm.h"

#include "frame/MDIFrame.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

frame::MadeOnUse<TFindForm> FindForm;

TFindForm::TFindForm(QWidget* parent)
    : SearchWindow(parent, "FindForm", QStringLiteral("Quillomatic Find"), QStringLiteral("&Find")) {
    ButFind->setDefault(true);
    layOut({{QStringLiteral("Search Text:"), EditFind}}, {ButFind});
    updateFindButton();
    connect(EditFind, &QLineEdit::textChanged, this, &TFindForm::updateFindButton);
    connect(ButFind, &QPushButton::clicked, this, &TFindForm::ButFindClick);
}

void TFindForm::showEvent(QShowEvent* event) {
    SearchWindow::showEvent(event);
    // Each showing re-checks the button and puts the caret in the search box.
    updateFindButton();
    EditFind->setFocus();
}

void TFindForm::updateFindButton() {
    ButFind->setEnabled(!EditFind->text().isEmpty());
}

void TFindForm::ButFindClick() {
    // Nothing happens when no main window exists.
    if (FrameForm)
        FrameForm->FindNext(EditFind->text(), allDocuments());
}
