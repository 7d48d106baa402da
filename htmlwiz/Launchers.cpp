/*
 * Registers the HTML commands HB7Click to HB18Click. Each small dialog opens at its own place
 * below the toolbars and runs modally. Its result fields are read only while it still exists: the
 * text is inserted in the editor, and a cancel (Cancelled equal to 1) only gives focus back to the
 * editor. Wizards insert their own text, so runWizard only runs them.
 */
#include "htmlwiz/Launchers.h"

#include "htmlwiz/Anchor.h"
#include "htmlwiz/CusChar.h"
#include "htmlwiz/EmailWiz.h"
#include "htmlwiz/Font.h"
#include "htmlwiz/FormWiz.h"
#include "htmlwiz/FrameWiz.h"
#include "htmlwiz/HorzRule.h"
#include "htmlwiz/ImgWiz.h"
#include "htmlwiz/LinkWiz.h"
#include "htmlwiz/List.h"
#include "htmlwiz/MetaWiz.h"
#include "htmlwiz/TableWiz.h"
#include "platform/ModalDialog.h"
#include "platform/Ui.h"

using platform::Ui;

namespace htmlwiz {

namespace {

// The small dialogs open just below the toolbars, each at its own offset
// from the main window's left edge.
template <class Dialog>
void placeAndRun(platform::ModalDialog<Dialog>& dialog, const commands::Context& c, int leftOffset) {
    dialog->place(c.windowFrame, leftOffset);
    dialog.run();
}

void horizontalRule(const commands::Context& c) {
    platform::ModalDialog<TFormHorzRule> dialog(c.editor, c.window);
    placeAndRun(dialog, c, 190);
}

void fontTag(const commands::Context& c) {
    platform::ModalDialog<TFormFont> dialog(c.editor, c.window);
    placeAndRun(dialog, c, 210);
    // The dialog can be gone once run returns; then nothing is read from it.
    if (!dialog)
        return;
    if (dialog->Cancelled != 1)
        c.editor.InsertText(dialog->FontTag + c.selectedText + QStringLiteral("</FONT>"));
    else
        c.editor.FocusEditor();
}

void customCharacter(const commands::Context& c) {
    platform::ModalDialog<TFormCusChar> dialog(c.window);
    placeAndRun(dialog, c, 233);
    if (!dialog)
        return;
    if (dialog->Cancelled != 1)
        c.editor.InsertText(dialog->ChosenChar);
    else
        c.editor.FocusEditor();
}

// The lines the selection touches become the list's items, whole.
void list(const commands::Context& c) {
    // The span is taken before the dialog opens, from the document text and the selection as they
    // were then.
    const LineSpan span = wholeLines(c.editor.DocumentText(), c.selectionStart, c.selectionLength);
    platform::ModalDialog<TFormList> dialog(c.window);
    placeAndRun(dialog, c, 250);
    if (!dialog || dialog->Cancelled == 1)
        return;
    // The span is selected again so the inserted list takes the place of those whole lines.
    c.editor.SelectRange(span.start, span.length);
    c.editor.InsertText(buildList({dialog->ListStartTag, dialog->ListEndTag}, span.lines));
}

// With text selected the author chooses: the typed anchor text in its
// place, or the selected text inside the anchor.
void anchor(const commands::Context& c) {
    platform::ModalDialog<TFormAnchor> dialog(c.window);
    placeAndRun(dialog, c, 350);
    if (!dialog)
        return;
    if (dialog->Cancelled == 1) {
        c.editor.FocusEditor();
        return;
    }
    QString text = dialog->AnchorText;
    if (!c.selectedText.isEmpty()) {
        Ui& ui = Ui::instance();
        ui.beep();
        if (ui.messageBox(QStringLiteral("Confirm"), QStringLiteral("Do you want to replace the selected text?"),
                          Ui::Icon::Question, Ui::Yes | Ui::No)
            != Ui::Yes)
            text = c.selectedText;
        // Checked again after the question, before AnchorName is read.
        if (!dialog)
            return; // the window went during the question
    }
    c.editor.InsertText(buildAnchor(dialog->AnchorName, text));
}

// A wizard writes its text itself before it closes; nothing is read back.
template <class Wizard>
void runWizard(const commands::Context& c) {
    // A temporary dialog, destroyed as soon as run returns.
    platform::ModalDialog<Wizard>(c.editor, c.window).run();
}

} // namespace

void registerLaunchers(commands::Registry& registry) {
    registry.add(QStringLiteral("HB7Click"), horizontalRule);
    registry.add(QStringLiteral("HB8Click"), fontTag);
    registry.add(QStringLiteral("HB9Click"), customCharacter);
    registry.add(QStringLiteral("HB10Click"), list);
    registry.add(QStringLiteral("HB11Click"), runWizard<TFormImgWiz>);
    registry.add(QStringLiteral("HB12Click"), runWizard<TFormLinkWiz>);
    registry.add(QStringLiteral("HB13Click"), anchor);
    registry.add(QStringLiteral("HB14Click"), runWizard<TFormEmailWiz>);
    registry.add(QStringLiteral("HB15Click"), runWizard<TFormFrameWiz>);
    registry.add(QStringLiteral("HB16Click"), runWizard<TFormTableWiz>);
    registry.add(QStringLiteral("HB17Click"), runWizard<TFormWiz>);
    registry.add(QStringLiteral("HB18Click"), runWizard<TFormMetaWiz>);
}

} // namespace htmlwiz
