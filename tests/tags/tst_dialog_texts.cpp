// The Attribute Assistant shows all of its texts for every tag that opens
// it (see tests/support/DialogTexts.h for how a dialog joins the check).

#include "tags/Htmltags.h"
#include "tags/TagTable.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/Suites.h"

using testsupport::DialogCase;

namespace {

QList<DialogCase> dialogs() {
    QList<DialogCase> cases;
    const auto nodes = tags::nodes();
    for (int i = 0; i < int(nodes.size()); ++i)
        if (nodes[std::size_t(i)].kind == tags::NodeKind::Dialog)
            cases.append({QStringLiteral("Attribute Assistant: %1").arg(QLatin1String(nodes[std::size_t(i)].text)),
                          {},
                          [i] {
                              testsupport::RecordingEditor editor;
                              TagComposer().BuildTagText(editor, i, QString());
                          }});
    return cases;
}

// Dialogs that still cut a text, each until it is mended.
const QStringList kDialogsStillCuttingText = {};

} // namespace

static int dialogTextsMain(int argc, char** argv) {
    return testsupport::checkDialogTexts(argc, argv, dialogs(), kDialogsStillCuttingText);
}
OLV_TEST_SUITE_MAIN(dialogTextsMain)
