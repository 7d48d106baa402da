#pragma once

// The suites of one tests/<folder> share one program: each tst_<name>.cpp
// registers its main under <name>, and CTest starts the program once per
// suite with that name as its first argument (as `frame_suites search`),
// so every suite still runs alone in a process of its own.
//
// In a suite's file, OLV_TEST_MAIN, OLV_TEST_GUILESS_MAIN and
// OLV_TEST_APPLESS_MAIN stand for Qt Test's QTEST_MAIN and its kin, and a
// suite with a main of its own names it with OLV_TEST_SUITE_MAIN.

#include <QtTest/QTest>

namespace testsupport {

using SuiteMain = int (*)(int argc, char** argv);

// Registers <main> under the name of <file> (tst_<name>.cpp); the value
// only anchors the registration in a static.
bool registerSuite(const char* file, SuiteMain main);

} // namespace testsupport

// Names are made from the suite's so that several suites' files can be
// compiled as one unit.
#define OLV_TEST_SUITE_MAIN(function)                                                                        \
    static const bool olvSuiteRegistered_##function = testsupport::registerSuite(__FILE__, function);

// Qt Test's own main (QTEST_MAIN_WRAPPER), as a suite's main.
#define OLV_TEST_MAIN_WRAPPER(TestObject, ...)                                                               \
    static int olvSuiteMain_##TestObject(int argc, char* argv[]) {                                           \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }                                                                                                        \
    OLV_TEST_SUITE_MAIN(olvSuiteMain_##TestObject)

#define OLV_TEST_MAIN(TestObject) OLV_TEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define OLV_TEST_GUILESS_MAIN(TestObject) OLV_TEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define OLV_TEST_APPLESS_MAIN(TestObject) OLV_TEST_MAIN_WRAPPER(TestObject)
