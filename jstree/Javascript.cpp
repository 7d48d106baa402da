#include "jstree/Javascript.h"

#include "jstree/Java11.h"
#include "jstree/Java12.h"
#include "jstree/Java3.h"
#include "jstree/Java6.h"
#include "jstree/Java9.h"
#include "jstree/JavaPrompt.h"
#include "jstree/JsItems.h"

#include "services/EditorServices.h"
#include "platform/Ui.h"

#include <QPointer>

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

// A builder composes its text itself; it is read, then freed, here.
QString runBuilder(jstree::BuilderDialog* created) {
    QPointer<jstree::BuilderDialog> dialog = created;
    platform::Ui::instance().execDialog(*dialog);
    if (!dialog)
        return {};
    const QString text = dialog->Cancelled ? QString() : dialog->ResultText;
    delete dialog;
    return text;
}

} // namespace

// The dialog is freed here once read. It lives on the heap under the
// parent window: should that window go while the dialog is shown, the
// guard sees the dialog gone and nothing is read from it.
QString JavaScriptComposer::askPrompt(const JsItem& item) {
    QPointer<jstree::TFormJavaPrompt> dialog = new jstree::TFormJavaPrompt(item.dialog, parent_);
    dialog->setWindowTitle(QLatin1String(item.caption));
    dialog->setTexts(QLatin1String(item.prompt), item.labels, item.radios);
    platform::Ui::instance().execDialog(*dialog);
    if (!dialog)
        return {};
    const QString text = dialog->Cancelled ? QString() : jstree::render(item.output, dialog->answers());
    delete dialog;
    return text;
}

QString JavaScriptComposer::askNewArray(const JsItem& item) {
    QPointer<jstree::TFormJava11> dialog = new jstree::TFormJava11(parent_);
    dialog->setWindowTitle(QLatin1String(item.caption));
    dialog->setTexts(QLatin1String(item.prompt), item.labels, QLatin1String(item.check));
    platform::Ui::instance().execDialog(*dialog);
    if (!dialog)
        return {};
    const QString text = dialog->Cancelled ? QString() : jstree::newArrayText(dialog->Entry, dialog->Dense);
    delete dialog;
    return text;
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
    default:
        return {};
    }
}
