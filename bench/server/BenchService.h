#pragma once

#include "server/api/HouseholdApi.h"
#include "server/http/HttpFrontend.h"

#include <filesystem>
#include <memory>
#include <string>

namespace pelmora::server::bench {

// A figure of this process from /proc/self/status ("VmRSS", "VmHWM"), in KiB; -1 when it is missing.
long statusKiB(const std::string& key);
inline long statusMiB(const std::string& key) { return statusKiB(key) / 1024; }

// Sets the allocator as the service's program does: large buffers are mapped one by one, so
// memory figures match a running service.
void allocateAsTheProgram();

// A socket connected to the service on the loopback address. A `receiveWindow` above zero shrinks
// the socket's receive buffer before it connects, as a client that reads slowly would.
int connectTo(int port, int receiveWindow = 0);

// A household service of its own over a database file, as the program runs it, in a temporary
// folder that goes with it.
struct BenchService {
  std::filesystem::path folder;
  std::unique_ptr<HouseholdApi> api;
  std::unique_ptr<HttpFrontend> frontend;

  explicit BenchService(HttpFrontend::Options http = quiet());
  ~BenchService();
  BenchService(const BenchService&) = delete;
  BenchService& operator=(const BenchService&) = delete;

  // Signs up a new account of its own household and returns its access token.
  std::string signUp(const std::string& email) const;

  // Front-end options that write no notices.
  static HttpFrontend::Options quiet();
};

}  // namespace pelmora::server::bench
