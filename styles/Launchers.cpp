/*
 * Registers the style commands with the command registry and opens their dialogs when they run.
 * Each numbered SSB command opens the rule dialog at its position in ruleDialogs(). Each quick
 * command is looked up by dialog name once, when registerLaunchers runs, so a name missing from
 * the quick-dialog table throws then rather than when the command is clicked. Quick dialogs are
 * sized and placed under the main window and may get a preset word before they run. Rule dialogs
 * are run without being moved.
 */
#include "styles/Launchers.h"

#include "platform/ModalDialog.h"
#include "styles/QuickDialog.h"
#include "styles/RuleDialog.h"

namespace styles {

namespace {

// The quick dialogs' commands: the dialog each opens and the word it
// presets ("left", "fore"), which also chooses the caption.
struct QuickCommand {
    const char* handler;
    const char* dialog;
    const char* preset = nullptr;
};

// Several handlers share one dialog and differ only in the preset word, as the five margin
// commands do; a null preset skips preset(), so the dialog keeps the caption its description
// gives.
constexpr QuickCommand kQuickCommands[] = {
    {"FontSize1Click", "FormFontPropSize"},
    {"FontWeight1Click", "FormFontPropWeight"},
    {"FontStyle1Click", "FormFontPropStyle"},
    {"FontFamily1Click", "FormFontPropFamily"},
    {"TextLineHeight1Click", "FormTextPropLine"},
    {"TextIndent1Click", "FormTextPropIndent"},
    {"TextDecoration1Click", "FormTextPropDec"},
    {"TextTransform1Click", "FormTextPropTrans"},
    {"TextAlignment1Click", "FormTextPropAlign"},
    {"AllMargins1Click", "FormMarginPropAll", "all"},
    {"LeftMargin1Click", "FormMarginPropAll", "left"},
    {"TopMargin1Click", "FormMarginPropAll", "top"},
    {"RightMargin1Click", "FormMarginPropAll", "right"},
    {"BottomMargin1Click", "FormMarginPropAll", "bottom"},
    {"AllPaddings1Click", "FormPadPropAll", "all"},
    {"LeftPadding1Click", "FormPadPropAll", "left"},
    {"TopPadding1Click", "FormPadPropAll", "top"},
    {"RightPadding1Click", "FormPadPropAll", "right"},
    {"BottomPadding1Click", "FormPadPropAll", "bottom"},
    {"AllBorders1Click", "FormBorderPropAll", "all"},
    {"LeftBorder1Click", "FormBorderPropAll", "left"},
    {"TopBorderWidth1Click", "FormBorderPropAll", "top"},
    {"RightBorderWidth1Click", "FormBorderPropAll", "right"},
    {"BottomBorderWidth1Click", "FormBorderPropAll", "bottom"},
    {"BorderStyle1Click", "FormBorderPropStyle"},
    {"BorderColor1Click", "FormBorderPropColor"},
    {"WidthProperty1Click", "FormGeneralPropWidth"},
    {"AlignmentProperty1Click", "FormGeneralPropAlign"},
    {"ClearProperty1Click", "FormGeneralPropClear"},
    {"ForegroundColor1Click", "FormBackPropFore", "fore"},
    {"BackgroundColor1Click", "FormBackPropFore", "back"},
    {"BackgroundImage1Click", "FormBackPropImg"},
    {"DisplayProperty1Click", "FormClassPropDisplay"},
    {"WhiteSpaceProperty1Click", "FormClassPropSpace"},
    {"ListItemProperty1Click", "FormClassPropList"},
};

// A full rule dialog centres itself on the screen; nothing is preset and
// nothing read back.
void runRuleDialog(const commands::Context& c) {
    // SSB numbers start at 1, so SSB3Click opens ruleDialogs()[2]; at() throws for a number
    // outside the table.
    platform::ModalDialog<RuleDialog>(c.editor, ruleDialogs().at(size_t(c.number - 1)), c.window).run();
}

void runQuickDialog(const commands::Context& c, const QuickDialogDesc& desc, const char* preset) {
    platform::ModalDialog<QuickDialog> dialog(c.editor, desc, c.window);
    // The outer width counts the frame, known once the window exists.
    dialog->adjustSize();
    dialog->winId();
    // The position depends on the frame width just measured, so it must come after winId() and
    // adjustSize().
    dialog->move(quickDialogPosition(c.windowFrame, dialog->frameGeometry().width()));
    // preset() changes the caption and the property that OK writes, so it must run before run()
    // shows the dialog.
    if (preset)
        dialog->preset(QLatin1String(preset));
    dialog.run();
}

} // namespace

void registerLaunchers(commands::Registry& registry) {
    // One handler serves the numbers 1 to the size of the rule-dialog table; runRuleDialog reads
    // the number from the context.
    registry.addNumbered(QStringLiteral("SSB%1Click"), 1, int(ruleDialogs().size()), runRuleDialog);
    for (const QuickCommand& q : kQuickCommands) {
        const QuickDialogDesc* desc = quickDialog(QLatin1String(q.dialog));
        if (!desc)
            throw std::logic_error(std::string("no quick dialog ") + q.dialog);
        // The lambda keeps the description's address; this stays valid because quickDialogs()
        // holds its table in a function-local static.
        registry.add(QLatin1String(q.handler),
                     [desc, preset = q.preset](const commands::Context& c) { runQuickDialog(c, *desc, preset); });
    }
}

} // namespace styles
