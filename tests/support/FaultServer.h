#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::testing {

// A request as it arrived, in raw form: the request line, the header block and the body.
struct RawRequest {
  std::string method;
  std::string target;
  std::string head;  // every header line, CRLF-separated
  std::string body;

  bool hasHeaderValue(const std::string& text) const { return head.find(text) != std::string::npos; }
};

// What the server does with one connection once it has read a request. Each call writes bytes as
// they stand, so an answer may be anything at all: a broken status line, a body shorter than its
// length, a drip, a stall.
class FaultConnection {
 public:
  virtual ~FaultConnection() = default;
  // False once the client has gone.
  virtual bool send(const std::string& bytes) = 0;
  // Sends the bytes one at a time, `interval` apart.
  virtual bool drip(const std::string& bytes, std::chrono::milliseconds interval) = 0;
  // Sends `total` filler bytes in large pieces, until the client stops taking them.
  virtual bool flood(std::size_t total) = 0;
  // Says nothing until the client hangs up or the server stops.
  virtual void stall() = 0;
  // Ends the connection with a reset rather than an orderly close.
  virtual void reset() = 0;
};

// A byte-level HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for the answers a real server
// would never give. Each connection serves one request on a thread of its own; the handler runs
// there and the connection is closed when it returns. Every request is recorded before its handler
// runs. Destruction ends every stalled connection and joins every thread.
class FaultServer final {
 public:
  using Handler = std::function<void(const RawRequest&, FaultConnection&)>;

  explicit FaultServer(Handler handler);
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;
  std::vector<RawRequest> requests() const;

  // A whole answer with a Content-Length and "Connection: close".
  static std::string answer(int status, const std::string& body, const std::string& extraHeaders = {});

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace pelmora::testing
