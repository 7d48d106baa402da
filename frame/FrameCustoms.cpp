// The main window's custom buttons and the two dialogs that set them up.

#include "frame/CustomH.h"
#include "frame/CustomJ.h"
#include "frame/Customs.h"
#include "frame/MDIFrame.h"
#include "editor/SyntaxMemo.h"
#include "platform/ModalDialog.h"

void TFrameForm::ReloadCustomButtons() {
    CustomButtonStore().LoadCustomButtons();
}

void TFrameForm::ApplyCustomHtmlButton(int n) {
    if (!documentOpen())
        return;
    // Read at every click: a slot saved meanwhile applies at once.
    CustomButtonStore store;
    const QString key = CustomButtonStore::slotKey(CustomButtonStore::Family::Html, n);
    InsertText(store.ReadHtmlBefore(key) + Editor->selectedText() + store.ReadHtmlAfter(key));
}

void TFrameForm::ApplyCustomScriptButton(int n) {
    if (!documentOpen())
        return;
    InsertText(CustomButtonStore().ReadScriptValue(
        CustomButtonStore::slotKey(CustomButtonStore::Family::Script, n)));
}

void TFrameForm::CustomHTML1Click() {
    platform::ModalDialog<TFormCustomH>(this).run();
}

void TFrameForm::CustomJavaScript1Click() {
    platform::ModalDialog<TFormCustomJ>(this).run();
}
