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

// For a test that needs a server or tool that scripts/test installs, or
// something of the machine's that CI has (an IPv6 loopback address, ICMP
// sockets, which .ci/run permits): where it is missing the test is skipped,
// but under CI it fails, so a green CI run has always run it. message says
// what is missing.
#define OLV_REQUIRE_INSTALLED(available, message)                                                  \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (testsupport::underCi())                                                            \
                QFAIL(message);                                                                    \
            else                                                                                   \
                QSKIP(message);                                                                    \
        }                                                                                          \
    } while (false)
