/*
 * Turns one node of the tree into text according to its kind. Fixed text is rendered with no
 * answers, and a delegation recurses to its target index. Prompt and New Array nodes fill the
 * node's template from the answers of a modal dialog, and builders compose the text themselves.
 * Every dialog path returns empty text when the dialog is closed without OK or no longer exists
 * after running.
 */
#include "jstree/Javascript.h"

#include "jstree/Java11.h"
#include "jstree/Java12.h"
#include "jstree/Java3.h"
#include "jstree/Java6.h"
#include "jstree/Java9.h"
#include "jstree/JavaPrompt.h"
#include "jstree/JsItems.h"

#include "services/EditorServices.h"
#include "platform/ModalDialog.h"
#include "platform/Ui.h"

using jstree::JsItem;

JavaScriptComposer::JavaScriptComposer(QWidget* dialogParent, EditorServices* services)
    : parent_(dialogParent ? dialogParent : platform::Ui::dialogParent()), services_(services) {}

QString JavaScriptComposer::BuildJavaScriptText(int index) {
    const std::vector<JsItem>& items = jstree::javaScriptItems();
    if (index < 0 || index >= int(items.size()))
        return {};
    const JsItem& item = items[size_t(index)];
    switch (item.kind) {
    case JsItem::Kind::Empty:
        return {};
    case JsItem::Kind::Fixed:
        return jstree::render(item.output, {});
    case JsItem::Kind::Delegation:
        // Returns whatever the target index produces, with the same range check and kinds.
        return BuildJavaScriptText(item.target);
    case JsItem::Kind::Prompt:
        return askPrompt(item);
    case JsItem::Kind::NewArray:
        return askNewArray(item);
    case JsItem::Kind::Builder:
        return askBuilder(item);
    }
    return {};
}

namespace {

// A builder composes its text itself.
QString runBuilder(jstree::BuilderDialog* created) {
    auto dialog = platform::ModalDialog<jstree::BuilderDialog>::adopt(created);
    dialog.run();
    // Empty text when the dialog no longer exists after running or was closed without OK.
    if (!dialog || dialog->Cancelled)
        return {};
    return dialog->ResultText;
}

} // namespace

QString JavaScriptComposer::askPrompt(const JsItem& item) {
    platform::ModalDialog<jstree::TFormJavaPrompt> dialog(item.dialog, parent_);
    dialog->setWindowTitle(QLatin1String(item.caption));
    dialog->setTexts(QLatin1String(item.prompt), item.labels, item.radios);
    dialog.run();
    // Empty text when the dialog no longer exists after running or was closed without OK.
    if (!dialog || dialog->Cancelled)
        return {};
    return jstree::render(item.output, dialog->answers());
}

QString JavaScriptComposer::askNewArray(const JsItem& item) {
    platform::ModalDialog<jstree::TFormJava11> dialog(parent_);
    dialog->setWindowTitle(QLatin1String(item.caption));
    dialog->setTexts(QLatin1String(item.prompt), item.labels, QLatin1String(item.check));
    dialog.run();
    if (!dialog || dialog->Cancelled)
        return {};
    return jstree::newArrayText(dialog->Entry, dialog->Dense);
}

QString JavaScriptComposer::askBuilder(const JsItem& item) {
    switch (item.dialog) {
    case jstree::JavaDialog::Java3:
        return runBuilder(new jstree::TFormJava3(parent_));
    case jstree::JavaDialog::Java6:
        return runBuilder(
            new jstree::TFormJava6(services_ ? *services_ : EditorServices::instance(), parent_));
    case jstree::JavaDialog::Java9:
        return runBuilder(new jstree::TFormJava9(parent_));
    case jstree::JavaDialog::Java12:
        return runBuilder(new jstree::TFormJava12(parent_));
    // Any other class, None included, gives empty text.
    default:
        return {};
    }
}
