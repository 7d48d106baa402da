/*
 * Passes the launcher function uncalled, so start-up calls it inside its guard.
 */
#include "frame/Startup.h"
#include "frame/app/ProgramLaunchers.h"

int main(int argc, char** argv) {
    return startup::run(argc, argv, programLaunchers);
}
