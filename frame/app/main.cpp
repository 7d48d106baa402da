#include "frame/Startup.h"

int main(int argc, char** argv) {
    return startup::run(argc, argv);
}
