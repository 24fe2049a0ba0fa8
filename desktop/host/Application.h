#pragma once

namespace pelmora {

// The process: the developer render, or the application with its main window. Returns the exit
// status.
int runPelmora(int argc, char** argv);

}  // namespace pelmora
