/*
 * Runs the service's binary as a child process for benchmarks. The constructor makes a temporary
 * folder, lets the caller write the data file there, spawns the binary on port 0 with its stdout
 * piped back, and reads the first line it prints to learn the port. stop, called by the destructor
 * and by a failed constructor, sends SIGTERM, reaps the child and deletes the folder, then clears
 * pid_ and folder_ so a second call does nothing. statusMiB and resetPeak reach the child through
 * its /proc files by pid_. While the child is spawned, a scoped helper moves the calling thread
 * onto the cores an environment variable lists.
 */
#include "bench/server/ServiceProgram.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

extern char** environ;

namespace pelmora::server::bench {

std::string ServiceProgram::binary() {
  const char* chosen = std::getenv("PELMORA_BENCH_SERVER");
  // An empty variable counts as unset, so the path built into the benchmark is used.
  return chosen && *chosen ? chosen : PELMORA_SERVER_PROGRAM;
}

bool ServiceProgram::takes(const std::string& option) {
  std::string help;
  // If popen fails, help stays empty and every option counts as not taken. The search is a plain
  // substring match, so "--proxy" would also match "--proxy-header".
  if (FILE* pipe = popen(("'" + binary() + "' --help").c_str(), "r")) {
    char buffer[4096];
    while (std::size_t size = fread(buffer, 1, sizeof buffer, pipe)) help.append(buffer, size);
    pclose(pipe);
  }
  return help.find(option) != std::string::npos;
}

namespace {

// The cores PELMORA_BENCH_SERVICE_CPUS names ("2-4", "2,3,6"): the program runs on them, apart from
// the benchmark's own clients, for as long as this calling thread is moved there while it spawns
// the program (a child keeps the cores of the thread that made it, its own threads with it).
class OnServiceCores final {
 public:
  OnServiceCores() {
    const char* named = std::getenv("PELMORA_BENCH_SERVICE_CPUS");
    if (!named || !*named) return;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    std::istringstream list(named);
    // Each comma-separated piece is one core or "first-last": "2-4,6" sets cores 2, 3, 4 and 6.
    // stoi throws on a piece that is not a number, before any affinity changes.
    for (std::string range; std::getline(list, range, ',');) {
      const auto dash = range.find('-');
      const int first = std::stoi(range.substr(0, dash));
      const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
      for (int core = first; core <= last; ++core) CPU_SET(core, &cores);
    }
    // If the current cores cannot be saved, the thread is not moved and moved_ stays false.
    if (sched_getaffinity(0, sizeof own_, &own_) != 0) return;
    moved_ = sched_setaffinity(0, sizeof cores, &cores) == 0;
    if (!moved_) throw std::runtime_error(std::string("cannot run on the cores ") + named);
  }
  ~OnServiceCores() {
    if (moved_) sched_setaffinity(0, sizeof own_, &own_);
  }
  OnServiceCores(const OnServiceCores&) = delete;
  OnServiceCores& operator=(const OnServiceCores&) = delete;

 private:
  cpu_set_t own_{};
  bool moved_ = false;
};

}  // namespace

ServiceProgram::ServiceProgram(std::vector<std::string> options,
                               const std::function<void(const std::string& data)>& prepare) {
  // mkdtemp replaces the XXXXXX in place, so pattern then names the folder it made.
  std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  folder_ = pattern;
  const std::string data = (folder_ / "household.db").string();
  if (prepare) prepare(data);

  std::vector<std::string> args = {binary(), "--port", "0", "--data", data};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // argv points into the strings in args, so args must stay unchanged until the spawn is done.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const char* errors = std::getenv("PELMORA_BENCH_SERVER_ERRORS");
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors ? errors : "/dev/null",
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  {
    // The helper restores the thread's own cores when this block ends, right after the spawn.
    OnServiceCores pinned;
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // Closing the parent's write end lets read below see end of file when the child exits without
  // printing, instead of blocking.
  close(out[1]);
  // "listening on http://127.0.0.1:PORT/api/v1", or nothing when it did not start.
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  // The port follows the last colon: for "…:8123/api/v1", atoi reads 8123 and stops at '/'. With
  // no output, port_ stays 0.
  auto colon = line.rfind(':');
  if (colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 1);
  if (port_ > 0) return;
  stop();
  throw std::runtime_error("the service did not start: " + line);
}

ServiceProgram::~ServiceProgram() { stop(); }

void ServiceProgram::stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  folder_.clear();
}

long ServiceProgram::statusMiB(const std::string& key) const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    // For "VmRSS:   123456 kB", stol skips the spaces and stops at " kB", giving 123456 / 1024 =
    // 120 MiB.
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1)) / 1024;
  }
  return -1;
}

// Writing "5" to clear_refs resets the process's peak resident size to its current one.
void ServiceProgram::resetPeak() const { std::ofstream("/proc/" + std::to_string(pid_) + "/clear_refs") << "5"; }

}  // namespace pelmora::server::bench
