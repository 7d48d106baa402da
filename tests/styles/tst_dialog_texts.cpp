// The style dialogs show all of their texts (see tests/support/DialogTexts.h
// for how a dialog joins the check).

#include "styles/QuickDialog.h"
#include "styles/RuleDialog.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/Suites.h"

using testsupport::DialogCase;

namespace {

// One editor shared by every dialog built here, created on first use and kept for the whole run,
// so each factory can hand out the same reference.
EditorServices& services() {
    static testsupport::RecordingEditor editor;
    return editor;
}

QList<DialogCase> dialogs() {
    QList<DialogCase> cases;
    // Each rule dialog joins the check under its caption, and each quick dialog under its name.
    for (const styles::RuleDialogDesc& desc : styles::ruleDialogs())
        cases.append({QLatin1String(desc.caption),
                      [&desc] { return std::make_unique<styles::RuleDialog>(services(), desc); }});
    for (const styles::QuickDialogDesc& desc : styles::quickDialogs())
        cases.append({QLatin1String(desc.name), [&desc] {
                          auto dialog = std::make_unique<styles::QuickDialog>(services(), desc);
                          // A quick dialog with preset words gets its first word before the check,
                          // as the word sets its caption and property.
                          if (!desc.words.empty())
                              dialog->preset(QLatin1String(desc.words.front().word));
                          return dialog;
                      }});
    return cases;
}

} // namespace

// Passes the program arguments and the full case list to checkDialogTexts and returns its result
// as the exit code.
static int dialogTextsMain(int argc, char** argv) {
    return testsupport::checkDialogTexts(argc, argv, dialogs());
}
OLV_TEST_SUITE_MAIN(dialogTextsMain)
