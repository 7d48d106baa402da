// The HTML dialogs and wizards show all of their texts (see
// tests/support/DialogTexts.h for how a dialog joins the check).

#include "htmlwiz/Anchor.h"
#include "htmlwiz/CusChar.h"
#include "htmlwiz/EmailWiz.h"
#include "htmlwiz/Font.h"
#include "htmlwiz/FormFields.h"
#include "htmlwiz/FormWiz.h"
#include "htmlwiz/FrameWiz.h"
#include "htmlwiz/HorzRule.h"
#include "htmlwiz/ImgWiz.h"
#include "htmlwiz/InputImage.h"
#include "htmlwiz/InputSelect.h"
#include "htmlwiz/LinkWiz.h"
#include "htmlwiz/List.h"
#include "htmlwiz/MetaWiz.h"
#include "htmlwiz/RowCellAtt.h"
#include "htmlwiz/TableWiz.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/Suites.h"

using testsupport::DialogCase;

namespace {

// The services every dialog is made with, for the whole run.
EditorServices& services() {
    // A function-local static is built on the first call and lives until the program ends, so
    // every dialog in the run gets the same recording editor.
    static testsupport::RecordingEditor editor;
    return editor;
}

// The factory is stored rather than called, so the check can build a fresh dialog from it whenever
// it needs one.
template <class Dialog>
DialogCase made(const char* name) {
    return {QLatin1String(name), [] { return std::make_unique<Dialog>(services()); }};
}

// For dialogs whose constructors take no services.
template <class Dialog>
DialogCase plain(const char* name) {
    return {QLatin1String(name), [] { return std::make_unique<Dialog>(); }};
}

// The shared field dialogs with the longest caption the form wizard gives them.
template <class Dialog>
DialogCase captioned(const char* name, const char* caption) {
    // The caption is a pointer to a string literal, which has static storage, so the copy held by
    // the lambda is still valid when the factory runs later.
    return {QLatin1String(name), [caption] {
                auto dialog = std::make_unique<Dialog>(services());
                dialog->setWindowTitle(QLatin1String(caption));
                return dialog;
            }};
}

} // namespace

// The two shared dialogs are checked under the longest caption the form wizard gives them: the
// button dialog as "Submit Input Field" and the radio dialog as "Checkbox Input Field". The result
// is the process exit code.
static int dialogTextsMain(int argc, char** argv) {
    return testsupport::checkDialogTexts(
        argc, argv,
        {made<TFormHorzRule>("Horizontal Rule"), made<TFormFont>("Set Font Tag"),
         plain<TFormCusChar>("Custom Characters"), plain<TFormList>("List"), plain<TFormAnchor>("Create an Anchor"),
         made<TFormLinkWiz>("Hyperlink Wizard"), made<TFormEmailWiz>("Email Link Wizard"),
         made<TFormImgWiz>("Image Wizard"), made<TFormMetaWiz>("Meta Tag Wizard"),
         made<TFormFrameWiz>("Frames Wizard"), made<TFormTableWiz>("Tables Wizard"),
         made<TFormRowAtt>("Set Row Attributes"), made<TFormCellAtt>("Set Individual Cell Attributes"),
         made<TFormWiz>("Form Wizard"), made<TFormInputHidden>("Hidden Input Field"),
         made<TFormInputPassword>("Password Input Field"), made<TFormInputText>("Text Input Field"),
         made<TFormTextArea>("Textarea Field"), captioned<TFormInputButton>("Button Input Field", "Submit Input Field"),
         captioned<TFormInputRadio>("Checkbox Input Field", "Checkbox Input Field"),
         made<TFormInputSelect>("Select Field"), made<TFormInputFile>("File Input Field"),
         made<TFormInputImage>("Image Input Field")});
}
OLV_TEST_SUITE_MAIN(dialogTextsMain)
