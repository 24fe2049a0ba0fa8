#pragma once

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace pelmora {

// One libcurl multi handle driven by a thread of its own. Transfers are started and cancelled from
// any thread through a locked command queue that wakes the thread; their outcome is reported on
// the transport thread through the callbacks given to `start`.
//
// Every transfer: no redirects followed, no retries, cookies or cache; signals never used;
// "Accept: application/json" always, "Content-Type: application/json" only with a body, no
// "Expect: 100-continue"; the path is sent exactly as given ("//" survives); http and https only.
//
// A hostile or broken server must not hold a request for ever nor fill the memory, so every
// transfer has limits (see TransferLimits); breaking one fails the transfer like a lost connection.
struct TransferLimits {
  // The most body bytes one answer may carry, counted while they arrive.
  std::size_t maxBodyBytes = 8 * 1024 * 1024;
  std::chrono::milliseconds connectTimeout{15'000};
  // How long the transfer may go without a single byte moving either way; a slow answer that
  // keeps moving is never cut off.
  std::chrono::milliseconds stallTimeout{30'000};
};

class CurlTransport final {
 public:
  using TransferId = std::uint64_t;
  using OnResponse = std::function<void(HttpResponse)>;
  using OnFailure = std::function<void(std::exception_ptr)>;

  // Returns at once: the transport's thread opens libcurl. Without it, every transfer fails as
  // one that could not connect.
  explicit CurlTransport(TransferLimits limits = {});
  // Stops the thread; see stop().
  ~CurlTransport();
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  // Exactly one callback runs, unless the transfer is cancelled first. A transport failure fails
  // with an HttpError; a status never does.
  TransferId start(HttpRequest request, OnResponse onResponse, OnFailure onFailure);
  // Aborts the transfer and closes its connection; its callbacks do not run unless it finished
  // meanwhile. Unknown or finished ids are ignored.
  void cancel(TransferId id);
  // Aborts every transfer, failing each with a CancellationError, and ends the thread. Later
  // transfers fail at once the same way. Idempotent.
  void stop();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace pelmora
