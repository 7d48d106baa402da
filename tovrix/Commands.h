#pragma once

#include "platform/CommandTable.h"

#include <span>

namespace tovrix {

// Tovrix's commands as data, in the order they appear: the pop-up menus,
// the main menu, then the toolbar buttons. The main window builds them and
// binds each row's handler by name. Handlers whose names do not say what
// they run:
//   LocalFile1Click        Delete > Local File
//   LocalFile2Click        Rename > Local File
//   RemoteFile1Click       Delete > Remote File
//   RemoteFile2Click       Rename > Remote File
//   LocalDirectory1Click   Delete > Local Directory
//   LocalDirectory2Click   Rename > Local Directory
//   RemoteDirectory1Click  Delete > Remote Directory
//   RemoteDirectory2Click  Rename > Remote Directory
//   Local1Click            Create Directory > Local
//   Remote1Click           Create Directory > Remote
//   SendDirectory1Click    Upload Directory
//   IconView1Click         Large Icons
//   ReportView1Click       Details
//   URLValidation1Click    URL Information
std::span<const platform::Row> commandTable();

} // namespace tovrix
