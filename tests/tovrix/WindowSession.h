#pragma once

// For the tests that drive Tovrix's main window through a session: a Quick
// Connect profile, the scripted steps of a listing, and a list's captions.

#include "tests/support/ProtocolRunner.h"
#include "tovrix/FileListView.h"
#include "tovrix/FtpSettings.h"
#include "tovrix/Main.h"

#include <QAction>
#include <QTest>
#include <QTreeView>
#include <memory>

namespace ftptest {

// The Quick Connect profile "Site": user "user" on 127.0.0.1 at port.
inline void saveProfile(quint16 port, bool passive = true, const QString& password = QStringLiteral("secret")) {
    tovrix::SiteProfile p;
    p.name = "Site";
    p.host = "127.0.0.1";
    p.user = "user";
    p.password = password;
    p.port = QString::number(port);
    p.passive = passive;
    QVERIFY(tovrix::FtpSettingsStore().SaveProfile(p));
}

inline QStringList captions(const tovrix::FileListView* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->caption(row);
    return texts;
}

// A new main window, connected with Quick Connect to the server at port
// through the profile above.
inline std::unique_ptr<tovrix::TFormMain> quickConnected(quint16 port, bool passive = true) {
    saveProfile(port, passive);
    auto window = std::make_unique<tovrix::TFormMain>();
    window->Command(QStringLiteral("QuickConnect1"))->trigger();
    return window;
}

// Selects the items of these captions, and no others.
inline void selectOnly(tovrix::FileListView* list, const QStringList& names) {
    const QStringList shown = captions(list);
    for (int row = 0; row < list->count(); ++row)
        list->selectRow(row, false);
    for (const QString& name : names) {
        QVERIFY2(shown.contains(name), qPrintable(name));
        list->selectRow(int(shown.indexOf(name)));
    }
}

// Double-clicks the row of a list in its report view, or empty space
// below the items for -1.
inline void doubleClick(tovrix::FileListView* list, int row) {
    QTreeView* view = list->reportView();
    const QPoint at = row >= 0 ? view->visualRect(view->model()->index(row, 0)).center()
                               : QPoint(5, view->viewport()->height() - 5);
    // A double click starts with a press, which sets the selection.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// PASV, LIST sending the listing, PWD naming the folder.
inline QList<FtpStep> listingSteps(const QByteArray& listing, const QByteArray& folder) {
    using namespace testsupport;
    return {{PasvOk()},
            {Reply("150 Here comes the listing\r\n"), SendData(listing), CloseData(), Reply("226 Done\r\n")},
            {Reply("257 \"" + folder + "\" is the current directory\r\n")}};
}

inline const FtpStep kSyst{testsupport::Reply("215 UNIX Type: L8\r\n")};

} // namespace ftptest
