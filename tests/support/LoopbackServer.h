#pragma once

#include "platform/http/HttpHeaders.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::testing {

// A request as the server received it.
struct RecordedRequest {
  std::string method;
  std::string target;  // path and query exactly as sent, percent-encoding included
  HttpHeaders headers;
  std::string body;

  // The target without its query.
  std::string path() const;
};

struct LoopbackResponse {
  int status = 200;
  HttpHeaders headers;
  std::string body;
};

// A real HTTP server on 127.0.0.1 and an ephemeral port, serving from a thread of its own from
// construction to destruction. Routes match the method and the exact path (query left out);
// anything else is answered 404. Every request is recorded before its handler runs. All waits are
// bounded.
class LoopbackServer final {
 public:
  using Handler = std::function<LoopbackResponse(const RecordedRequest&)>;

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;
  std::string url(std::string_view pathAndQuery) const;

  // Handlers run on the server's threads; one that blocks must bound its own wait.
  void on(std::string method, std::string path, Handler handler);
  void respond(std::string method, std::string path, LoopbackResponse response);
  // Sends status 200 and its headers, then a body that never ends, one byte every few
  // milliseconds, until the client hangs up (counted by hangUps()) or the server stops.
  void hang(std::string method, std::string path);

  std::vector<RecordedRequest> requests() const;
  bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  std::size_t hangUps() const;
  bool waitForHangUps(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelmora::testing
