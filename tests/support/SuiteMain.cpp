// The main of a folder's suite program: runs the suite named by the first
// argument. A process the suite starts again from its own program (a child
// it checks) inherits the suite's name in the environment and leaves its
// arguments to the suite.

#include "tests/support/Suites.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr const char* kSuiteVariable = "OLV_TEST_SUITE";

// Filled by the suites' statics, before main: a function's static, so that
// it exists whichever unit registers first.
std::map<std::string, testsupport::SuiteMain>& suites() {
    static std::map<std::string, testsupport::SuiteMain> registered;
    return registered;
}

} // namespace

bool testsupport::registerSuite(const char* file, SuiteMain main) {
    std::string name = file;
    name = name.substr(name.find_last_of("/\\") + 1);
    if (name.rfind("tst_", 0) == 0)
        name.erase(0, 4);
    name = name.substr(0, name.rfind('.'));
    if (!suites().emplace(name, main).second) {
        std::fprintf(stderr, "Two suites named %s in one program\n", name.c_str());
        std::abort();
    }
    return true;
}

int main(int argc, char** argv) {
    if (const char* inherited = std::getenv(kSuiteVariable)) {
        const auto suite = suites().find(inherited);
        if (suite == suites().end()) {
            std::fprintf(stderr, "%s=%s names no suite of this program\n", kSuiteVariable, inherited);
            return 2;
        }
        return suite->second(argc, argv);
    }
    const auto suite = argc > 1 ? suites().find(argv[1]) : suites().end();
    if (suite == suites().end()) {
        std::fprintf(stderr, "Usage: %s <suite> [Qt Test's arguments]\nSuites:", argc > 0 ? argv[0] : "");
        for (const auto& [name, main] : suites())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    setenv(kSuiteVariable, suite->first.c_str(), 1);
    // The suite sees its arguments as its own program saw them.
    for (int i = 1; i < argc; ++i)
        argv[i] = argv[i + 1];
    return suite->second(argc - 1, argv);
}
