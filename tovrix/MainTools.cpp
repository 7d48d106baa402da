// TFormMain: the Utilities menu, each tool a modal window of its own.

#include "tovrix/DirInfo.h"
#include "tovrix/DnsLookup.h"
#include "tovrix/Main.h"
#include "tovrix/PingUnit.h"
#include "tovrix/ValidURL.h"
#include "platform/ModalDialog.h"

#include <QFile>

namespace tovrix {

void TFormMain::DirectoryInformation1Click() {
    if (!FTPC1->Connected()) {
        ShowMessageBox(QStringLiteral("Directory Information Error"),
                       QStringLiteral("You must be connected to get remote host directory information."), 0);
        return;
    }
    // A connection lost while listing leaves no listing to show; the
    // failing listing has said so.
    const QuestionGuard guard(this);
    ListRemoteDirectory();
    if (!guard.stands())
        return;
    QFile file(ListingFile);
    platform::ModalDialog<TFormDir>(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), this).run();
}

void TFormMain::Ping1Click() {
    platform::ModalDialog<TFormPing>(this).run();
}

void TFormMain::DnsLookup1Click() {
    platform::ModalDialog<TFormDns>(this).run();
}

void TFormMain::URLValidation1Click() {
    platform::ModalDialog<TFormHttp>(this).run();
}

} // namespace tovrix
