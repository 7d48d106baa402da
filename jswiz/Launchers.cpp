/*
 * Binds each JavaScript wizard command name to a function that opens that wizard as a modal dialog
 * over the command's window. registerLaunchers adds sixteen entries, JSB1Click to JSB16Click, each
 * an instance of runWizard for one wizard class. The registry later calls the entry with a
 * commands::Context, which supplies the editor services and the parent window.
 */
#include "jswiz/Launchers.h"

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
#include "platform/ModalDialog.h"

namespace jswiz {

namespace {

// A wizard writes its script itself before it closes; nothing is read back.
template <class Wizard>
void runWizard(const commands::Context& c) {
    // Each call builds a new ModalDialog temporary, which is destroyed at the end of this
    // statement once run() returns, so every command opens a freshly built wizard.
    platform::ModalDialog<Wizard>(c.editor, c.window).run();
}

} // namespace

void registerLaunchers(commands::Registry& registry) {
    // The number in a name does not pick the wizard; only the pairing written on each line decides
    // which form a command opens. JSB6Click, for instance, opens TFormNavWiz.
    registry.add(QStringLiteral("JSB1Click"), runWizard<TFormDialogsWiz>);
    registry.add(QStringLiteral("JSB2Click"), runWizard<TFormClockWiz>);
    registry.add(QStringLiteral("JSB3Click"), runWizard<TFormSoundWiz>);
    registry.add(QStringLiteral("JSB4Click"), runWizard<TFormWinWiz>);
    registry.add(QStringLiteral("JSB5Click"), runWizard<TFormValidWiz>);
    registry.add(QStringLiteral("JSB6Click"), runWizard<TFormNavWiz>);
    registry.add(QStringLiteral("JSB7Click"), runWizard<TFormPassWiz>);
    registry.add(QStringLiteral("JSB8Click"), runWizard<TFormSearchWiz>);
    registry.add(QStringLiteral("JSB9Click"), runWizard<TFormScrollWiz>);
    registry.add(QStringLiteral("JSB10Click"), runWizard<TFormBrowserWiz>);
    registry.add(QStringLiteral("JSB11Click"), runWizard<TFormDocWriteWiz>);
    registry.add(QStringLiteral("JSB12Click"), runWizard<TFormMouseWiz>);
    registry.add(QStringLiteral("JSB13Click"), runWizard<TFormImgMenuWiz>);
    registry.add(QStringLiteral("JSB14Click"), runWizard<TFormBannerWiz>);
    registry.add(QStringLiteral("JSB15Click"), runWizard<TFormMultiFrame>);
    registry.add(QStringLiteral("JSB16Click"), runWizard<TFormCookieWiz>);
}

} // namespace jswiz
