#pragma once

#include "commands/Registry.h"

namespace htmlwiz {

// The HTML toolbar's and menu's dialogs and wizards: HB7 to HB18.
//   HB7Click   Horizontal Line (TFormHorzRule)
//   HB8Click   Font Tag (TFormFont)
//   HB9Click   Custom Characters (TFormCusChar)
//   HB10Click  Lists (TFormList)
//   HB11Click  Image Wizard (TFormImgWiz)
//   HB12Click  Hyperlink Wizard (TFormLinkWiz)
//   HB13Click  Anchors (TFormAnchor)
//   HB14Click  Email Link Wizard (TFormEmailWiz)
//   HB15Click  Frame Wizard (TFormFrameWiz)
//   HB16Click  Table Wizard (TFormTableWiz)
//   HB17Click  Form Wizard (TFormWiz)
//   HB18Click  Meta Tags Wizard (TFormMetaWiz)
void registerLaunchers(commands::Registry& registry);

} // namespace htmlwiz
