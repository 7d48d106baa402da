#pragma once

#include "commands/Registry.h"

namespace frame {

// Registers the launchers of the main window's own commands (documents,
// view, help, editing, search, bookmarks, printing). Most are named after
// their menu item (Open1Click, Undo1Click); the others:
//   LeftPanel1Click      View > Explorer Window
//   TopTabs1Click        View > Wizards Toolbars
//   BrowseToolbar1Click  View > Preview Toolbar
//   EditorProperties1Click  Editor Options
//   HelpContents1Click   Help Topics
//   HelpIndex1Click      Help On Help
//   NewProjectClick      New Project (TFormHP)
//   ProjWizardClick      HTML Wizard, the page wizard (TNewHWiz); also the New button
//   TbAddClick           Add File to Project
//   TbMinusClick         Remove File from Project
//   TBReadyClick         Ready Project for Internet
//   TbDefBClick          Preview button: the page in the default browser
//   TbImageClick         Image Previewer (the image picker)
//   InternalFTP1Click    Internal FTP: Tovrix
//   SendMail1Click       Send as E-Mail: the current document
//   BookMarkClick        Create Custom Bookmark
//   GotoBookmark1Click   Go to Custom Bookmark (TFormBook)
//   Recent1Click to Recent6Click    recent file or project 1 to 6
//   Browser1Click to Browser3Click  preview in outside browser 1 to 3
//   CH1Click to CH12Click           custom HTML button 1 to 12
//   CJ1Click to CJ12Click           custom JavaScript button 1 to 12
//   BookMark11Click, Boomark21Click, Bookmark31Click to Bookmark101Click  set bookmark 0 to 9
//   Bookmark12Click, Bookmark21Click, Bookmark32Click to Bookmark102Click  go to bookmark 0 to 9
void registerLaunchers(commands::Registry& registry);

// A registry holding frame's launchers alone: the commands of a window
// built without the program's other libraries, as in frame's tests.
const commands::Registry& ownLaunchers();

} // namespace frame
