// Tovrix's dialogs show all of their texts (see tests/support/DialogTexts.h
// for how a dialog joins the check).

#include "tests/support/DialogTexts.h"
#include "tests/support/Suites.h"
#include "tovrix/About.h"
#include "tovrix/Chmod.h"
#include "tovrix/DirInfo.h"
#include "tovrix/DnsLookup.h"
#include "tovrix/Main.h"
#include "tovrix/PingUnit.h"
#include "tovrix/SettForm.h"
#include "tovrix/Transfer.h"
#include "tovrix/ValidURL.h"

#include <QLabel>

using testsupport::DialogCase;
using namespace tovrix;

namespace {

// The main window that opens the others, made once and kept to the end.
TFormMain& mainWindow() {
    static TFormMain* window = new TFormMain;
    return *window;
}

const QList<DialogCase> kDialogs = {
    {"About", [] { return std::make_unique<TFormAbout>(); }},
    {"Connect", {}, [] { mainWindow().Connect1Click(); }},
    {"Directory Information",
     [] {
         return std::make_unique<TFormDir>("drwxr-xr-x 2 web web 4096 Jan 5 12:31 images\r\n"
                                           "-rw-r--r-- 1 web web 1234 Jan 5 12:31 index.html\r\n");
     }},
    {"DNS Lookup", [] { return std::make_unique<TFormDns>(); }},
    {"Permissions", [] { return std::make_unique<TFormMod>(); }},
    {"Ping", [] { return std::make_unique<TFormPing>(); }},
    {"URL Information", [] { return std::make_unique<TFormHttp>(); }},
    {"Profiles", [] { return std::make_unique<TSettForm>(); }},
    {"Transfer Progress",
     [] {
         auto form = std::make_unique<TSendForm>(mainWindow());
         form->setWindowTitle(QStringLiteral("Receiving File: holiday-pictures-index.html"));
         form->RemLabel->setText(QStringLiteral("/public_html/gallery/summer/holiday-pictures-index.html"));
         form->LocLabel->setText(QStringLiteral("/home/author/site/index.html"));
         form->TotalBytes = 123456789;
         form->BytesDone = 98765432;
         form->SetLabels();
         return form;
     }},
};

// Dialogs that still cut a text, each until it is mended.
const QStringList kDialogsStillCuttingText = {};

} // namespace

static int dialogTextsMain(int argc, char** argv) {
    return testsupport::checkDialogTexts(argc, argv, kDialogs, kDialogsStillCuttingText);
}
OLV_TEST_SUITE_MAIN(dialogTextsMain)
