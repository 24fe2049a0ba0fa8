#pragma once

#include "platform/async/Suspend.h"
#include "platform/http/HttpClient.h"

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::testing {

// The answer to one held request, given whenever the test chooses.
class PendingResponse {
 public:
  void resolve(HttpResponse response);
  void fail(std::exception_ptr error);
  // The request has arrived and is waiting for its answer.
  bool isWaiting() const;
  // The request's job was cancelled while it waited.
  bool wasCancelled() const;

 private:
  friend class ScriptedTransport;
  static Task<HttpResponse> wait(std::shared_ptr<PendingResponse> self);

  mutable std::mutex mutex_;
  std::shared_ptr<Completion<HttpResponse>> completion_;
  std::optional<HttpResponse> response_;
  std::exception_ptr error_;
  bool cancelled_ = false;
};

// An HttpClient fake for table tests of the services: each request takes the next step of a
// script, in order, and is logged. A request with no step left fails the test. Safe to use from
// several threads.
class ScriptedTransport final : public HttpClient {
 public:
  using Responder = std::function<HttpResponse(const HttpRequest&)>;

  ScriptedTransport& respond(int status, std::string body = {}, HttpHeaders headers = {});
  ScriptedTransport& respond(Responder responder);
  // A transport failure: the request throws HttpError::unreachable().
  ScriptedTransport& failTransport();
  ScriptedTransport& fail(std::exception_ptr error);
  // The request suspends until the test resolves or fails the returned response.
  std::shared_ptr<PendingResponse> hold();

  Task<HttpResponse> send(HttpRequest request) override;

  std::vector<HttpRequest> requests() const;
  HttpRequest request(std::size_t index) const;
  std::size_t requestCount() const;
  std::size_t remainingSteps() const;

 private:
  struct Step {
    Responder responder;
    std::exception_ptr error;
    std::shared_ptr<PendingResponse> pending;
  };
  std::optional<Step> nextStep(const HttpRequest& request);

  mutable std::mutex mutex_;
  std::deque<Step> script_;
  std::vector<HttpRequest> log_;
};

}  // namespace pelmora::testing
