/*
 * Starts the server program with posix_spawn, its standard output on a pipe and its standard error
 * appended to a file, and reads the program's first output line within a bounded wait. baseUrl
 * parses that line, so it works only after a start whose first line was the "listening on" one.
 * stop and wait reap the child once and keep the exit status in status_, so later calls return it
 * at once. The destructor kills a child that was never reaped.
 */
#include "tests/server/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace pelmora::testing {

namespace {

// A start that failed ends the output at once; a busy machine may take long over one that works.
constexpr int kStartTimeoutMs = 120000;

// Reads one byte at a time so nothing past the newline is taken, polling in 100 ms slices; end of
// file, a read error, the newline or the deadline each ends the line, so a program that died early
// gives "".
std::string readLine(int fd) {
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1 || c == '\n') return line;
    line += c;
  }
  return line;
}

// A signal maps to 128 plus its number: SIGKILL (9) gives 137.
int exitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& arguments, const std::filesystem::path& errorFile,
                             const std::vector<std::string>& extraEnvironment,
                             const std::vector<std::string>& launcher) {
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);

  std::vector<std::string> words(launcher);
  words.emplace_back(PELMORA_SERVER_PROGRAM);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment(extraEnvironment);
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // posix_spawn does no PATH search, so the launcher's first word, or the program when there is no
  // launcher, must be a path.
  int result = posix_spawn(&pid_, words.front().c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // Without closing the parent's copy of the write end, readLine would never see end of file when
  // the child dies and would wait out the whole timeout.
  close(output[1]);
  if (result != 0) {
    close(output[0]);
    throw std::runtime_error("cannot start pelmora-server");
  }
  firstLine_ = readLine(output[0]);
  close(output[0]);
}

ServerProcess::~ServerProcess() {
  if (status_ < 0 && pid_ > 0) stop(SIGKILL);
}

std::string ServerProcess::baseUrl() const {
  const std::string prefix = "listening on ";
  if (firstLine_.rfind(prefix, 0) != 0) throw std::runtime_error("pelmora-server did not start: " + firstLine_);
  return firstLine_.substr(prefix.size());
}

int ServerProcess::stop(int signal) {
  // A reaped pid may belong to another process by now, so it is signalled only while unreaped.
  if (status_ < 0) kill(pid_, signal);
  return wait();
}

int ServerProcess::wait() {
  if (status_ >= 0) return status_;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = exitStatus(status);
  return status_;
}

int ServerProcess::run(const std::vector<std::string>& arguments, const std::filesystem::path& errorFile,
                       const std::vector<std::string>& extraEnvironment, const std::vector<std::string>& launcher) {
  ServerProcess process(arguments, errorFile, extraEnvironment, launcher);
  return process.wait();
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace pelmora::testing
