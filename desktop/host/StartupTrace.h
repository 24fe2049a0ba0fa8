#pragma once

#include <optional>
#include <string>

namespace pelmora {

// The start's milestones for bench/host/startup.sh, written under the developer variable
// "PELMORA_STARTUP_TRACE" (a path) as lines "<wall-clock microseconds> <milestone> <thread CPU
// microseconds> <process CPU microseconds>", so the benchmark can measure each from before exec and
// tell waiting from working. Without it every call does nothing.
//
// Milestones from painting: "first-paint" once any frame went to the window system, "frame" for
// each frame up to the first that held the dashboard's loaded budget line, and "painted-with-data"
// after that one.
class StartupTrace final {
 public:
  StartupTrace() = delete;

  static void open(const std::optional<std::string>& path);
  static void mark(const char* milestone);
  // Watches the application's paints for the two paint milestones (after the QApplication exists).
  static void watchPaints();
};

}  // namespace pelmora
