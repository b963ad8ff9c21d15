// The storyloom player of the bundled demo: no types beyond the framework's and the shell's.
#include "apps/storyloom/Player.h"

int main(int argc, char** argv) { return StoryloomPlayerMain(argc, argv, StoryloomGame{}); }
