#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pelmora::testing {

// The pelmora-server program started with `arguments`, its standard error kept in a file.
// Construction waits (bounded) for its "listening on" line; destruction kills it if it runs.
class ServerProcess final {
 public:
  // `launcher`, when given, is a command line the program is handed to (setpriv to run it as
  // another user).
  ServerProcess(const std::vector<std::string>& arguments, const std::filesystem::path& errorFile,
                const std::vector<std::string>& extraEnvironment = {}, const std::vector<std::string>& launcher = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The first line on standard output, or "" when the program ended before writing one.
  const std::string& firstLine() const { return firstLine_; }
  // The base URL from the "listening on" line.
  std::string baseUrl() const;
  // Sends `signal` and waits: the exit status, or 128 + the signal that ended it.
  int stop(int signal);
  // Waits for a program that ends by itself.
  int wait();

  // Runs the program to its end and gives its exit status.
  static int run(const std::vector<std::string>& arguments, const std::filesystem::path& errorFile,
                 const std::vector<std::string>& extraEnvironment = {}, const std::vector<std::string>& launcher = {});

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  std::string firstLine_;
};

std::string readFile(const std::filesystem::path& path);

}  // namespace pelmora::testing
