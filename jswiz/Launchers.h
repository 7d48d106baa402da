#pragma once

#include "commands/Registry.h"

namespace jswiz {

// The JavaScript toolbar's and menu's wizards.
//   JSB1Click   Message Dialogs (TFormDialogsWiz)
//   JSB2Click   Clocks (TFormClockWiz)
//   JSB3Click   Sound Wizard (TFormSoundWiz)
//   JSB4Click   New Windows (TFormWinWiz)
//   JSB5Click   Form Validation (TFormValidWiz)
//   JSB6Click   Drop Down Navigator (TFormNavWiz)
//   JSB7Click   Password Links (TFormPassWiz)
//   JSB8Click   Search Engine Wizard (TFormSearchWiz)
//   JSB9Click   Scroller Wizard (TFormScrollWiz)
//   JSB10Click  Browser Checking (TFormBrowserWiz)
//   JSB11Click  Document Write (TFormDocWriteWiz)
//   JSB12Click  Mouse Over Wizard (TFormMouseWiz)
//   JSB13Click  Rollover Menus (TFormImgMenuWiz)
//   JSB14Click  Rotating Banners (TFormBannerWiz)
//   JSB15Click  Multiple Frame Links (TFormMultiFrame)
//   JSB16Click  Cookies Wizard (TFormCookieWiz)
void registerLaunchers(commands::Registry& registry);

} // namespace jswiz
