#pragma once

#include "tovrix/FtpSettings.h"
#include "platform/Registry.h"

#include <QStringList>
#include <QTest>

namespace ftptest {

// "name=value" pairs written into Tovrix's settings key, as an earlier run
// or Quillomatic left them.
inline void writeTovrixSettings(const QStringList& values) {
    platform::Registry reg;
    QVERIFY(reg.openKey(tovrix::kSettingsKey, true));
    for (const QString& v : values)
        QVERIFY(reg.writeString(v.section('=', 0, 0), v.section('=', 1)));
}

// Settings and cache folders of the test's own, under home: a window there
// starts as on a fresh account.
inline void useHome(const QString& home) {
    qputenv("XDG_CONFIG_HOME", (home + "/config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + "/cache").toLocal8Bit());
}

} // namespace ftptest
