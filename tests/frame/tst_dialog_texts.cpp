// Quillomatic's own dialogs show all of their texts (see
// tests/support/DialogTexts.h for how a dialog joins the check).

#include "frame/About.h"
#include "frame/CustomH.h"
#include "frame/CustomJ.h"
#include "frame/EditorOptions.h"
#include "frame/ExternalPrograms.h"
#include "frame/FindForm.h"
#include "frame/FormBook.h"
#include "frame/FormRep.h"
#include "frame/Hproj.h"
#include "frame/ImageForm.h"
#include "frame/JSLibrary.h"
#include "frame/NewHTMLwiz.h"
#include "frame/Remove.h"
#include "frame/SendMail.h"
#include "platform/ShellFolderTree.h"
#include "tests/support/Suites.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include "tests/support/DialogTexts.h"

using testsupport::DialogCase;

namespace {

// Each entry pairs the name of a dialog with a factory that builds a fresh instance of it, so
// every check starts from a newly made dialog rather than a shared one.
const QList<DialogCase> kDialogs = {
    {"About", [] { return std::make_unique<TFormAbout>(); }},
    {"Bookmarks", [] { return std::make_unique<TFormBook>(); }},
    {"Editor Options", [] { return std::make_unique<TFormEditorOptions>(EditorOptions()); }},
    {"External Programs", [] { return std::make_unique<TFormEx>(); }},
    {"Find", [] { return std::make_unique<TFindForm>(); }},
    {"Set Custom HTML Buttons", [] { return std::make_unique<TFormCustomH>(); }},
    {"Set Custom JavaScript", [] { return std::make_unique<TFormCustomJ>(); }},
    {"Image Picker", [] { return std::make_unique<TImageForm>(); }},
    {"JavaScript Library", [] { return std::make_unique<TFormJSLib>(); }},
    {"New Site Project",
     [] {
         auto dialog = std::make_unique<TFormHP>();
         // A folder some levels down, whose name the tree shows indented.
         static QTemporaryDir sites;
         // The function-local static keeps the temporary folder alive after the factory returns,
         // so the folder the tree selects still exists while the dialog is checked.
         const QString nested = sites.filePath("Sites/Customers/The shop in the high street");
         // mkpath creates every missing level, Sites and Customers included, so selectFolder is
         // given a path that exists on disk.
         QDir().mkpath(nested);
         dialog->DirBox1->selectFolder(nested);
         return dialog;
     }},
    {"Page Wizard", [] { return std::make_unique<TNewHWiz>(); }},
    {"Remove File", [] { return std::make_unique<TFormRem>(); }},
    {"Replace", [] { return std::make_unique<TFormRep>(); }},
    {"Send Mail",
     [] {
         // The caption and both labels are set to the longer bug-report texts, so the check
         // measures the dialog against those texts rather than its defaults.
         auto mail = std::make_unique<TFormSendMail>();
         mail->setWindowTitle("Bug Reporting Utility");
         mail->Label1->setText("You must provide your mail server information using the settings tab.\n"
                               "Please provide a name and email address before sending the bug report.");
         mail->Labelmsg->setText("Please tell us what you were doing when the error occured.");
         return mail;
     }},
};

// Dialogs that still cut a text, each until it is mended.
const QStringList kDialogsStillCuttingText = {};

} // namespace

// Forwards the command-line arguments, the dialog list and the list of dialogs that still cut a
// text to the shared dialog-text check, and returns its result as the exit code.
static int dialogTextsMain(int argc, char** argv) {
    return testsupport::checkDialogTexts(argc, argv, kDialogs, kDialogsStillCuttingText);
}
OLV_TEST_SUITE_MAIN(dialogTextsMain)
