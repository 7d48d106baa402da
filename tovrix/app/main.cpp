/*
 * Starts the program: tovrix::run gets the command-line arguments, and its result becomes the exit
 * status.
 */
#include "tovrix/Startup.h"

int main(int argc, char** argv) {
    return tovrix::run(argc, argv);
}
