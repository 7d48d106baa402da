#pragma once

#include <QString>
#include <QTest>

namespace testsupport {

// Whether the tests run under CI (CI=true).
inline bool underCi() {
    const QString ci = qEnvironmentVariable("CI").toLower();
    return ci == QLatin1String("true") || ci == QLatin1String("1");
}

} // namespace testsupport

// For a test that needs a server or tool that scripts/test installs: where
// it is missing the test is skipped, but under CI it fails, so a green CI
// run has always run it. message says what is missing. (What the machine
// itself may lack, an IPv6 loopback address or ICMP sockets, is skipped with
// its reason everywhere: it says nothing about the code.)
#define OLV_REQUIRE_INSTALLED(available, message)                                                  \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (testsupport::underCi())                                                            \
                QFAIL(message);                                                                    \
            else                                                                                   \
                QSKIP(message);                                                                    \
        }                                                                                          \
    } while (false)
