// The launchers of the main window's own commands: each runs a member of
// the window that the context names.

#include "frame/Launchers.h"

#include "frame/MDIFrame.h"

#include <stdexcept>

namespace frame {

namespace {

// qobject_cast gives null both for a missing window and for one that is not a TFrameForm, and both
// cases throw.
TFrameForm& form(const commands::Context& context) {
    auto* window = qobject_cast<TFrameForm*>(context.window);
    if (!window)
        throw std::logic_error("a frame command ran without the main window");
    return *window;
}

// Pairs a handler name with the window member it runs.
struct Member {
    const char* handler;
    void (TFrameForm::*run)();
};

// registerLaunchers registers each entry under its handler name, exactly as it is spelt here.
const Member kMembers[] = {
    {"Exit1Click", &TFrameForm::Exit1Click},
    {"LeftPanel1Click", &TFrameForm::LeftPanel1Click},
    {"TopTabs1Click", &TFrameForm::TopTabs1Click},
    {"FileToolbar1Click", &TFrameForm::FileToolbar1Click},
    {"ProjectToolbar1Click", &TFrameForm::ProjectToolbar1Click},
    {"EditToolbar1Click", &TFrameForm::EditToolbar1Click},
    {"BrowseToolbar1Click", &TFrameForm::BrowseToolbar1Click},
    {"AboutQuillomatic1Click", &TFrameForm::AboutQuillomatic1Click},
    {"HelpContents1Click", &TFrameForm::HelpContents1Click},
    {"HelpIndex1Click", &TFrameForm::HelpIndex1Click},
    {"SearchHelp1Click", &TFrameForm::SearchHelp1Click},
    {"OlvendraWeb1Click", &TFrameForm::OlvendraWeb1Click},
    {"Open1Click", &TFrameForm::Open1Click},
    {"Save1Click", &TFrameForm::Save1Click},
    {"SaveAs1Click", &TFrameForm::SaveAs1Click},
    {"SaveAll1Click", &TFrameForm::SaveAll1Click},
    {"Close1Click", &TFrameForm::Close1Click},
    {"CloseAll1Click", &TFrameForm::CloseAll1Click},
    {"EditorProperties1Click", &TFrameForm::EditorProperties1Click},
    {"NewProjectClick", &TFrameForm::NewProjectClick},
    {"ProjWizardClick", &TFrameForm::ProjWizardClick},
    {"HTMLFile1Click", &TFrameForm::HTMLFile1Click},
    {"JavaScriptFile1Click", &TFrameForm::JavaScriptFile1Click},
    {"StyleSheet1Click", &TFrameForm::StyleSheet1Click},
    {"OpenProject1Click", &TFrameForm::OpenProject1Click},
    {"SaveProjectAs1Click", &TFrameForm::SaveProjectAs1Click},
    {"TbAddClick", &TFrameForm::TbAddClick},
    {"TbMinusClick", &TFrameForm::TbMinusClick},
    {"TBReadyClick", &TFrameForm::TBReadyClick},
    {"DefaultBrowser1Click", &TFrameForm::DefaultBrowser1Click},
    {"TbDefBClick", &TFrameForm::TbDefBClick},
    {"TbImageClick", &TFrameForm::TbImageClick},
    {"ImageSoftware1Click", &TFrameForm::ImageSoftware1Click},
    {"InternalFTP1Click", &TFrameForm::InternalFTP1Click},
    {"FTPSoftware1Click", &TFrameForm::FTPSoftware1Click},
    {"ExternalPrograms1Click", &TFrameForm::ExternalPrograms1Click},
    {"CustomHTML1Click", &TFrameForm::CustomHTML1Click},
    {"CustomJavaScript1Click", &TFrameForm::CustomJavaScript1Click},
    {"SupportEmail1Click", &TFrameForm::SupportEmail1Click},
    {"SendMail1Click", &TFrameForm::SendMail1Click},
    {"Find1Click", &TFrameForm::Find1Click},
    {"Replace1Click", &TFrameForm::Replace1Click},
    {"Undo1Click", &TFrameForm::Undo1Click},
    {"Redo1Click", &TFrameForm::Redo1Click},
    {"Cut1Click", &TFrameForm::Cut1Click},
    {"Copy1Click", &TFrameForm::Copy1Click},
    {"Paste1Click", &TFrameForm::Paste1Click},
    {"Delete1Click", &TFrameForm::Delete1Click},
    {"SelectAll1Click", &TFrameForm::SelectAll1Click},
    {"BookMarkClick", &TFrameForm::BookMarkClick},
    {"GotoBookmark1Click", &TFrameForm::GotoBookmark1Click},
    {"Print1Click", &TFrameForm::Print1Click},
    {"PrinterSetup1Click", &TFrameForm::PrinterSetup1Click},
};

} // namespace

void registerLaunchers(commands::Registry& registry) {
    for (const Member& m : kMembers)
        registry.add(QLatin1String(m.handler),
                     [run = m.run](const commands::Context& c) { (form(c).*run)(); });
    // Each numbered handler passes the context's number on to the window member.
    registry.addNumbered(QStringLiteral("Recent%1Click"), 1, 6,
                         [](const commands::Context& c) { form(c).OpenRecent(c.number); });
    registry.addNumbered(QStringLiteral("Browser%1Click"), 1, 3,
                         [](const commands::Context& c) { form(c).PreviewInBrowser(c.number); });
    registry.addNumbered(QStringLiteral("CH%1Click"), 1, 12,
                         [](const commands::Context& c) { form(c).ApplyCustomHtmlButton(c.number); });
    registry.addNumbered(QStringLiteral("CJ%1Click"), 1, 12,
                         [](const commands::Context& c) { form(c).ApplyCustomScriptButton(c.number); });
    // Numbered bookmarks 0 to 9 of the editor's context menu.
    registry.addNumbered({"BookMark11Click", "Boomark21Click", "Bookmark31Click", "Bookmark41Click",
                          "Bookmark51Click", "Bookmark61Click", "Bookmark71Click", "Bookmark81Click",
                          "Bookmark91Click", "Bookmark101Click"},
                         0, [](const commands::Context& c) { form(c).SetBookmark(c.number); });
    // The matching go-to handlers take the same numbering, so a set bookmark and its go-to share a
    // number.
    registry.addNumbered({"Bookmark12Click", "Bookmark21Click", "Bookmark32Click", "Bookmark42Click",
                          "Bookmark52Click", "Bookmark62Click", "Bookmark72Click", "Bookmark82Click",
                          "Bookmark92Click", "Bookmark102Click"},
                         0, [](const commands::Context& c) { form(c).GotoBookmark(c.number); });
}

const commands::Registry& ownLaunchers() {
    // A function-local static is built once, on the first call, with thread-safe initialisation,
    // and every later call returns the same registry.
    static const commands::Registry registry = [] {
        commands::Registry r;
        registerLaunchers(r);
        return r;
    }();
    return registry;
}

} // namespace frame
