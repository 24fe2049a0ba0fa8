#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pelmora::server::bench {

// The service's own program as a child process on a free loopback port, over a data file in a
// temporary folder that goes with it; stopped with SIGTERM. The binary is the one PELMORA_BENCH_SERVER
// names (an older build, say, so that one build of a benchmark measures both) or else the one built
// beside the benchmarks.
class ServiceProgram final {
 public:
  // `prepare` writes the data file at the path it is given before the program starts on it.
  // Throws when the program does not start.
  explicit ServiceProgram(std::vector<std::string> options,
                          const std::function<void(const std::string& data)>& prepare = {});
  ~ServiceProgram();
  ServiceProgram(const ServiceProgram&) = delete;
  ServiceProgram& operator=(const ServiceProgram&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // The data file it serves.
  std::filesystem::path dataFile() const { return folder_ / "household.db"; }

  // A figure of the program from its /proc status ("VmRSS", "VmHWM"), in MiB; -1 when it is missing.
  long statusMiB(const std::string& key) const;
  // Starts its peak memory ("VmHWM") again from what it holds now.
  void resetPeak() const;

  // The binary that runs, and whether it takes `option` (older builds lack the newer ones).
  static std::string binary();
  static bool takes(const std::string& option);

 private:
  // Ends the program and removes its folder; once.
  void stop();

  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace pelmora::server::bench
