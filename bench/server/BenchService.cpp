/*
 * Gives in-process benchmarks their tools: this process's memory figures, the program's allocator
 * setting and loopback sockets. It also provides `BenchService`, which owns a temporary folder, a
 * `HouseholdApi` over a database file there and an `HttpFrontend` serving that API.
 */
#include "bench/server/BenchService.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace pelmora::server::bench {

long statusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // A line reads like "VmRSS:   1234 kB". `stol` skips the spaces and stops at " kB", giving
    // 1234.
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

// Allocations of 1 MiB (1 << 20) or more are mapped on their own.
void allocateAsTheProgram() { mallopt(M_MMAP_THRESHOLD, 1 << 20); }

int connectTo(int port, int receiveWindow) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The buffer is set before `connect` so that it holds for the whole connection.
  if (receiveWindow > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveWindow, sizeof receiveWindow);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A socket that did not connect fails its sends; the figures that need it then run out of time.
  connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return fd;
}

BenchService::BenchService(HttpFrontend::Options http) {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-server-bench-XXXXXX").string();
  // `mkdtemp` replaces the XXXXXX in the string's own buffer, which is why `pattern` then names
  // the folder.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  folder = pattern;
  HouseholdApi::Options options;
  options.dataPath = (folder / "household.db").string();
  // The benchmarks sign up many households from loopback at once.
  options.limits.signUpsPerSource = 100000;
  api = std::make_unique<HouseholdApi>(options);
  frontend = std::make_unique<HttpFrontend>(*api, std::move(http));
}

BenchService::~BenchService() {
  // The frontend was built over `*api`, so it is torn down first. The folder goes only once both
  // have closed its file.
  frontend.reset();
  api.reset();
  std::filesystem::remove_all(folder);
}

std::string BenchService::signUp(const std::string& email) const {
  httplib::Client client("127.0.0.1", frontend->port());
  auto answer =
      client.Post("/api/v1/auth/signup",
                  Json{{"name", "Bench"}, {"email", email}, {"password", "correct horse"}}.dump(), "application/json");
  if (!answer || answer->status != 201) throw std::runtime_error("cannot sign up " + email);
  // Throws, rather than returning an empty token, when the sign-up is refused.
  return Json::parse(answer->body).at("accessToken");
}

HttpFrontend::Options BenchService::quiet() {
  HttpFrontend::Options http;
  http.notice = [](const std::string&) {};
  return http;
}

}  // namespace pelmora::server::bench
