// The JavaScript wizards show all of their texts (see
// tests/support/DialogTexts.h for how a dialog joins the check).

#include "jswiz/BannerWiz.h"
#include "jswiz/BrowserWiz.h"
#include "jswiz/ClockWiz.h"
#include "jswiz/Cookies.h"
#include "jswiz/DialogsWiz.h"
#include "jswiz/DocWrite.h"
#include "jswiz/DropDownWiz.h"
#include "jswiz/ImgMenuWiz.h"
#include "jswiz/MouseOver.h"
#include "jswiz/MultiFrame.h"
#include "jswiz/PassWiz.h"
#include "jswiz/ScrollWiz.h"
#include "jswiz/SearchWiz.h"
#include "jswiz/SoundWiz.h"
#include "jswiz/ValidateWiz.h"
#include "jswiz/WinWiz.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/Suites.h"

using testsupport::DialogCase;

namespace {

// The services every wizard is made with, for the whole run.
EditorServices& services() {
    // A function-local static, built on the first call and then kept for the rest of the process.
    // Every wizard made by the cases below gets this same editor, so whatever it records
    // accumulates across all of them.
    static testsupport::RecordingEditor editor;
    return editor;
}

// Pairs a display name with a factory. The lambda captures nothing, so each call builds a fresh
// wizard of type Wizard on the shared services() and hands ownership to the caller through the
// unique_ptr.
template <class Wizard>
DialogCase made(const char* name) {
    return {QLatin1String(name), [] { return std::make_unique<Wizard>(services()); }};
}

} // namespace

// Passes the command line and the sixteen named cases to checkDialogTexts and returns its result,
// which becomes the exit status.
static int dialogTextsMain(int argc, char** argv) {
    // The list also includes TFormNavWiz, whose header is the DropDownWiz one included above. Each
    // case's name is only the label it carries into the check.
    return testsupport::checkDialogTexts(argc, argv,
                                         {made<TFormDialogsWiz>("Message Dialog Wizard"),
                                          made<TFormSoundWiz>("Sound Wizard"),
                                          made<TFormWinWiz>("New Window Wizard"),
                                          made<TFormMultiFrame>("Multiple Frame Links Wizard"),
                                          made<TFormDocWriteWiz>("Document Write Wizard"),
                                          made<TFormMouseWiz>("MouseOver Wizard"),
                                          made<TFormClockWiz>("Clock Wizard"),
                                          made<TFormPassWiz>("Password Link Wizard"),
                                          made<TFormSearchWiz>("Search Engine Wizard"),
                                          made<TFormScrollWiz>("Scroller Wizard"),
                                          made<TFormImgMenuWiz>("Rollover Menu Wizard"),
                                          made<TFormBannerWiz>("Rotating Banner Wizard"),
                                          made<TFormValidWiz>("Form Validation Wizard"),
                                          made<TFormNavWiz>("Navigator Wizard"),
                                          made<TFormBrowserWiz>("Browser Checking Wizard"),
                                          made<TFormCookieWiz>("Cookies Wizard")});
}
OLV_TEST_SUITE_MAIN(dialogTextsMain)
