#include "frame/Startup.h"
#include "frame/app/ProgramLaunchers.h"
#include "platform/SoundPlayer.h"

int main(int argc, char** argv) {
    const int code = startup::run(argc, argv, programLaunchers);
    // Everything is written by now; after a sound output failed, the
    // libraries' own teardown would never end.
    platform::endBeforeSoundTeardown(code);
    return code;
}
