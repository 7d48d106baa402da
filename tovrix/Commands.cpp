/*
 * Holds Tovrix's whole command layout as one compile-time table of platform::Row values and hands
 * it out as a span. Rows are made with platform's popup, menu, item, sep and button helpers. An
 * item or button names its parent menu or toolbar, and its handler, by string, so renaming a row
 * means changing every row that refers to it and the main window's handler of that name. Each menu
 * or pop-up comes before its items, and pop-ups come before the drop-down buttons that open them.
 * Many handlers are shared: DownloadFile1Click, for one, runs from the Files menu, the remote file
 * pop-up and TBDownload.
 */
#include "tovrix/Commands.h"

#include <array>

namespace tovrix {
namespace {

using platform::button;
using platform::item;
using platform::kMenuBar;
using platform::menu;
using platform::popup;
using platform::sep;
using platform::Checked;

// A button whose every press opens its menu.
constexpr platform::Row dropDown(const char* name, const char* toolbar, const char* hint,
                                 const char* menu, const char* icon) {
    // The handler is empty and the pop-up's name goes in the menu slot, with the DropDown style.
    // The button runs nothing itself; its actions are the pop-up's items, so TBDelete offers the
    // four delete handlers of PopTBDelF.
    return button(name, toolbar, hint, "", icon, menu, platform::DropDown);
}

// Pop-up menus come first so that the buttons after them can open them.
// Each item of a menu has a letter of its own: a key then runs it at once.
constexpr auto kTable = std::to_array<platform::Row>({
    // Context menus of the lists.
    popup("PopFile1"),
    item("UploadFile2", "PopFile1", "&Upload File", "UploadFile1Click"),
    item("DeleteFile1", "PopFile1", "&Delete File", "LocalFile1Click"),
    item("RenameFile1", "PopFile1", "&Rename File", "LocalFile2Click"),
    item("ViewFile1", "PopFile1", "&View File", "ViewLocalFile1Click"),

    popup("PopRemoteDir"),
    item("ChangeDirectory2", "PopRemoteDir", "&Change Directory", "ChangeDirectory1Click"),
    item("CreateDirectory2", "PopRemoteDir", "Create Di&rectory", "Remote1Click"),
    item("UpDirectory2", "PopRemoteDir", "&Up Directory", "UpDirectory1Click"),
    item("DeleteDirectory1", "PopRemoteDir", "Dele&te Directory", "RemoteDirectory1Click"),
    item("RenameDirectory1", "PopRemoteDir", "Re&name Directory", "RemoteDirectory2Click"),
    item("CHMODDirectory2", "PopRemoteDir", "C&HMOD Directory", "CHMODDirectory1Click"),

    popup("PopRFile1"),
    item("DownloadFile2", "PopRFile1", "&Download File", "DownloadFile1Click"),
    item("ResumeDownload2", "PopRFile1", "Re&sume Download", "ResumeDownload1Click"),
    item("DeleteFile2", "PopRFile1", "Delete &File", "RemoteFile1Click"),
    item("RenameFile2", "PopRFile1", "&Rename File", "RemoteFile2Click"),
    item("ViewFile2", "PopRFile1", "&View File", "ViewRemoteFile1Click"),
    item("CHMODFile2", "PopRFile1", "&CHMOD File", "CHMODFile1Click"),

    // Drop-down menus of the toolbar buttons.
    popup("PopTBDelF"),
    item("RemoteFile3", "PopTBDelF", "Remote &File", "RemoteFile1Click"),
    item("LocalFile3", "PopTBDelF", "&Local File", "LocalFile1Click"),
    sep("PopTBDelF"),
    item("RemoteDirectory3", "PopTBDelF", "Remote &Directory", "RemoteDirectory1Click"),
    item("LocalDirectory3", "PopTBDelF", "L&ocal Directory", "LocalDirectory1Click"),

    popup("PopTBRename"),
    item("RemoteFile4", "PopTBRename", "Remote &File", "RemoteFile2Click"),
    item("LocalFile4", "PopTBRename", "&Local File", "LocalFile2Click"),
    sep("PopTBRename"),
    item("RemoteDirectory4", "PopTBRename", "Remote &Directory", "RemoteDirectory2Click"),
    item("LocalDirectory4", "PopTBRename", "L&ocal Directory", "LocalDirectory2Click"),

    popup("PopTBDir"),
    item("CreateRemoteDirectory1", "PopTBDir", "Create &Remote Directory", "Remote1Click"),
    item("CreateLocalDirectory1", "PopTBDir", "Create &Local Directory", "Local1Click"),

    // The main menu.
    menu("Connection", kMenuBar, "&Connection"),
    item("Connect1", "Connection", "&Connect", "Connect1Click"),
    item("QuickConnect1", "Connection", "&Quick Connect", "QuickConnect1Click", "F2"),
    item("Disconnect1", "Connection", "&Disconnect", "Disconnect1Click", "F3"),
    item("Profiles1", "Connection", "&Profiles", "Profiles1Click"),
    item("Exit1", "Connection", "&Exit", "Exit1Click", "Ctrl+F10"),

    menu("Files1", kMenuBar, "&Files"),
    item("UploadFile1", "Files1", "&Upload File", "UploadFile1Click"),
    item("DownloadFile1", "Files1", "Download &File", "DownloadFile1Click"),
    item("ResumeDownload1", "Files1", "&Resume Download", "ResumeDownload1Click"),
    sep("Files1"),
    menu("Delete1", "Files1", "&Delete"),
    item("RemoteFile1", "Delete1", "Remote &File", "RemoteFile1Click"),
    item("LocalFile1", "Delete1", "&Local File", "LocalFile1Click"),
    sep("Files1"),
    menu("Rename1", "Files1", "Re&name"),
    item("RemoteFile2", "Rename1", "Remote &File", "RemoteFile2Click"),
    item("LocalFile2", "Rename1", "&Local File", "LocalFile2Click"),

    menu("Directories1", kMenuBar, "&Directories"),
    item("SendDirectory1", "Directories1", "U&pload Directory", "SendDirectory1Click"),
    item("ChangeDirectory1", "Directories1", "&Change Directory", "ChangeDirectory1Click"),
    menu("CreateDirectory1", "Directories1", "Create &Directory"),
    item("Remote1", "CreateDirectory1", "&Remote", "Remote1Click"),
    item("Local1", "CreateDirectory1", "&Local", "Local1Click"),
    item("UpDirectory1", "Directories1", "&Up Directory", "UpDirectory1Click"),
    sep("Directories1"),
    menu("Delete2", "Directories1", "D&elete"),
    item("RemoteDirectory1", "Delete2", "Remote &Directory", "RemoteDirectory1Click"),
    item("LocalDirectory1", "Delete2", "&Local Directory", "LocalDirectory1Click"),
    sep("Directories1"),
    menu("Rename2", "Directories1", "&Rename"),
    item("RemoteDirectory2", "Rename2", "Remote &Directory", "RemoteDirectory2Click"),
    item("LocalDirectory2", "Rename2", "&Local Directory", "LocalDirectory2Click"),

    menu("Main", kMenuBar, "&View"),
    item("QuickConnectBar1", "Main", "&Quick Connect Bar", "QuickConnectBar1Click", "", Checked),
    item("MainToolbar1", "Main", "&Main Toolbar", "MainToolbar1Click", "", Checked),
    item("TransferModeBar1", "Main", "&Transfer Mode Bar", "TransferModeBar1Click", "", Checked),
    sep("Main"),
    item("IconView1", "Main", "Large &Icons", "IconView1Click"),
    item("ListView1", "Main", "&List View", "ListView1Click"),
    item("SmallIcons1", "Main", "&Small Icons", "SmallIcons1Click"),
    item("ReportView1", "Main", "&Details", "ReportView1Click", "", Checked),

    menu("Options1", kMenuBar, "&Options"),
    item("CHMODFile1", "Options1", "&CHMOD File", "CHMODFile1Click"),
    item("CHMODDirectory1", "Options1", "CHMOD &Directory", "CHMODDirectory1Click"),
    item("SendCommand1", "Options1", "&Send Command", "SendCommand1Click"),
    item("ViewRemoteFile1", "Options1", "&View Remote File", "ViewRemoteFile1Click"),
    item("ViewLocalFile1", "Options1", "View Local &File", "ViewLocalFile1Click"),
    item("RefreshRemoteListing1", "Options1", "&Refresh Remote Listing", "RefreshRemoteListing1Click"),
    item("RefreshLocalListing1", "Options1", "Refresh &Local Listing", "RefreshLocalListing1Click"),

    menu("Utilities1", kMenuBar, "&Utilities"),
    item("DirectoryInformation1", "Utilities1", "&Directory Information", "DirectoryInformation1Click"),
    item("Ping1", "Utilities1", "&Ping", "Ping1Click"),
    item("DnsLookup1", "Utilities1", "Dns &Lookup", "DnsLookup1Click"),
    item("URLValidation1", "Utilities1", "&URL Information", "URLValidation1Click"),

    menu("Help1", kMenuBar, "&Help"),
    item("AboutTovrix1", "Help1", "&About Tovrix", "AboutTovrix1Click"),
    item("HelpContents1", "Help1", "Help &Contents", "HelpContents1Click", "F1"),
    item("HelpIndex1", "Help1", "Help &Index", "HelpIndex1Click"),
    item("OlvendraOnline1", "Help1", "Olv&endra Online", "OlvendraOnline1Click"),

    // The quick connect bar; the profile box sits before TBQuickConnect.
    button("TBConnect", "Toolbar1", "Connect", "Connect1Click", "network-transmit-receive"),
    button("TBDisconnect", "Toolbar1", "Disconnect", "Disconnect1Click", "network-offline"),
    button("TBQuickConnect", "Toolbar1", "Quick Connect", "QuickConnect1Click", "network-transmit"),

    // The main toolbar.
    button("TBUpload", "Toolbar2", "Upload selected files", "UploadFile1Click", "go-up"),
    button("TBDownload", "Toolbar2", "Download selected files", "DownloadFile1Click", "go-down"),
    dropDown("TBDelete", "Toolbar2", "Delete", "PopTBDelF", "edit-delete"),
    dropDown("ToolbarButton971", "Toolbar2", "Create Directory", "PopTBDir", "folder-new"),
    dropDown("TBRename", "Toolbar2", "Rename", "PopTBRename", "file-rename"),
    button("TBGetDir", "Toolbar2", "Directory Information", "DirectoryInformation1Click",
           "dialog-information"),
    button("TBLgIcons", "Toolbar2", "Large Icons", "IconView1Click", "list-large-icons"),
    button("TBList", "Toolbar2", "List View", "ListView1Click", "list-rows"),
    button("TBSmIcons", "Toolbar2", "Small Icons", "SmallIcons1Click", "list-small-icons"),
    button("TBDetails", "Toolbar2", "Details", "ReportView1Click", "list-details", "", Checked),
});

} // namespace

// The span covers a namespace-scope constexpr array, so it stays valid for the whole program.
// std::to_array works out the count, so adding a row needs no size change. The Checked rows, such
// as ReportView1 and TBDetails, agree that Details is the starting view.
std::span<const platform::Row> commandTable() {
    return kTable;
}

} // namespace tovrix
