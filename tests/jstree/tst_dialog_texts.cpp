// The JavaScript tree's prompt dialogs, the New Array dialog and the
// builders show all of their texts, each item's own (see
// tests/support/DialogTexts.h for how a dialog joins the check).

#include "jstree/Javascript.h"
#include "jstree/JsItems.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/Suites.h"

using jstree::JsItem;
using testsupport::DialogCase;

namespace {

// Every node that opens a dialog, as the tree opens it.
QList<DialogCase> dialogs() {
    QList<DialogCase> cases;
    const std::vector<JsItem>& items = jstree::javaScriptItems();
    for (int i = 0; i < int(items.size()); ++i) {
        const JsItem& item = items[std::size_t(i)];
        if (item.kind != JsItem::Kind::Prompt && item.kind != JsItem::Kind::NewArray
            && item.kind != JsItem::Kind::Builder)
            continue;
        const char* kind = item.kind == JsItem::Kind::Prompt     ? "Prompt"
                           : item.kind == JsItem::Kind::NewArray ? "New Array"
                                                                 : "Builder";
        cases.append({QStringLiteral("%1: %2 (node %3)").arg(QLatin1String(kind), QLatin1String(item.text)).arg(i),
                      {},
                      [i] {
                          testsupport::RecordingEditor editor;
                          JavaScriptComposer(nullptr, &editor).BuildJavaScriptText(i);
                      }});
    }
    return cases;
}

// Dialogs that still cut a text, each until it is mended.
const QStringList kDialogsStillCuttingText = {};

} // namespace

static int dialogTextsMain(int argc, char** argv) {
    return testsupport::checkDialogTexts(argc, argv, dialogs(), kDialogsStillCuttingText);
}
OLV_TEST_SUITE_MAIN(dialogTextsMain)
