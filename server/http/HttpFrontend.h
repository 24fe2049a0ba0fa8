#pragma once

#include "server/api/HouseholdApi.h"
#include "server/http/FrontendOptions.h"

#include <cstddef>
#include <memory>
#include <string>

namespace pelmora::server {

// The household API over HTTP/1.1, serving from threads of its own between construction and
// stop(). Connections wait on one event loop, so a slow or idle client holds no serving thread.
// A request's headers and body must arrive within one deadline; a body over 1 MiB, chunked or
// not, is refused with 413 without being held; where the address or the token decides, the
// answer goes out before a large body is read. What a client can make it hold is bounded:
// connections stay below the descriptor limit (the oldest idle or slow one makes room), headers
// and the lines around chunks fit one 16 KiB buffer, bodies being read and answers not yet read
// share a bound each, and sign-ins wait in a short queue (see SignInQueue). Each household (or
// client's source, without a valid token) takes at most a quarter of the serving threads, so a
// heavy one slows only itself. Pipelining is not supported.
class HttpFrontend final {
 public:
  static constexpr std::size_t kMaxBodyBytes = server::kMaxBodyBytes;
  using Options = FrontendOptions;

  // Throws std::runtime_error when the address cannot be bound.
  HttpFrontend(HouseholdApi& api, Options options);
  // Stops and waits for the requests in flight.
  ~HttpFrontend();
  HttpFrontend(const HttpFrontend&) = delete;
  HttpFrontend& operator=(const HttpFrontend&) = delete;

  int port() const;
  // "http://ADDRESS:PORT" followed by the base path.
  std::string baseUrl() const;
  // Stops accepting connections and returns once every request being made is answered. Requests
  // not yet started, sign-ins not yet hashed among them, are answered 503; answers still going
  // out share a short grace from the stop, after which a client that does not read is cut off.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelmora::server
