/*
 * Passes the command line to launcher::runGame and exits with its result.
 */
#include "launcher/Game.h"

int main(int argc, char** argv) { return launcher::runGame(argc, argv); }
