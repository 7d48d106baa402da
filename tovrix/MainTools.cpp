// TFormMain: the Utilities menu, each tool a modal window of its own.

#include "tovrix/DirInfo.h"
#include "tovrix/DnsLookup.h"
#include "tovrix/Main.h"
#include "tovrix/PingUnit.h"
#include "tovrix/ValidURL.h"
#include "platform/Ui.h"

#include <QFile>

namespace tovrix {

void TFormMain::DirectoryInformation1Click() {
    if (!FTPC1->Connected()) {
        ShowMessageBox(QStringLiteral("Directory Information Error"),
                       QStringLiteral("You must be connected to get remote host directory information."), 0);
        return;
    }
    ListRemoteDirectory();
    QFile file(ListingFile);
    TFormDir form(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), this);
    platform::Ui::instance().execDialog(form);
}

void TFormMain::Ping1Click() {
    TFormPing form(this);
    platform::Ui::instance().execDialog(form);
}

void TFormMain::DnsLookup1Click() {
    TFormDns form(this);
    platform::Ui::instance().execDialog(form);
}

void TFormMain::URLValidation1Click() {
    TFormHttp form(this);
    platform::Ui::instance().execDialog(form);
}

} // namespace tovrix
