/*
 * Program entry: passes the arguments to `runPelmora` and returns its exit code.
 */
#include "desktop/host/Application.h"

int main(int argc, char** argv) { return pelmora::runPelmora(argc, argv); }
