/*
 * A scripted HttpClient fake. The test queues steps: a responder, an error, or a held
 * PendingResponse. Each send logs its request and takes the front step. A PendingResponse is
 * answered whenever the test chooses. An answer that comes first is stored until the request
 * arrives, and a request that comes first leaves a completion for the answer to resume.
 * Completions are always invoked outside the object's mutex.
 */
#include "tests/support/ScriptedTransport.h"

#include "platform/http/HttpError.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace pelmora::testing {

// If the request is waiting, its completion is taken and resolved outside the lock, so a
// continuation that reenters this object cannot deadlock. Otherwise the response is stored for
// wait to deliver. A later call finds no completion and stores its value instead.
void PendingResponse::resolve(HttpResponse response) {
  std::shared_ptr<Completion<HttpResponse>> completion;
  {
    std::lock_guard lock(mutex_);
    completion = std::exchange(completion_, nullptr);
    if (!completion) response_ = std::move(response);
  }
  if (completion) completion->resolve(std::move(response));
}

void PendingResponse::fail(std::exception_ptr error) {
  std::shared_ptr<Completion<HttpResponse>> completion;
  {
    std::lock_guard lock(mutex_);
    completion = std::exchange(completion_, nullptr);
    if (!completion) error_ = error;
  }
  if (completion) completion->fail(std::move(error));
}

bool PendingResponse::isWaiting() const {
  std::lock_guard lock(mutex_);
  return completion_ != nullptr;
}

bool PendingResponse::wasCancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

// Gives suspendUntil a starter that either delivers a stored answer at once, returning an empty
// canceller, or parks the completion. The canceller clears the completion and sets cancelled_, so
// a later resolve or fail only stores its value and resumes nothing.
Task<HttpResponse> PendingResponse::wait(std::shared_ptr<PendingResponse> self) {
  return suspendUntil<HttpResponse>(
      [self](std::shared_ptr<Completion<HttpResponse>> completion) -> std::function<void()> {
        std::shared_ptr<PendingResponse> pending = self;
        std::unique_lock lock(pending->mutex_);
        // Answered before the request arrived: the answer goes out at once.
        if (pending->response_ || pending->error_) {
          auto response = std::exchange(pending->response_, std::nullopt);
          auto error = std::exchange(pending->error_, nullptr);
          lock.unlock();
          // The error is checked first, so if both fail and resolve came before the request, the
          // failure is delivered.
          if (error) {
            completion->fail(error);
          } else {
            completion->resolve(std::move(*response));
          }
          return {};
        }
        pending->completion_ = completion;
        return [pending] {
          std::lock_guard cancelLock(pending->mutex_);
          pending->completion_ = nullptr;
          pending->cancelled_ = true;
        };
      });
}

ScriptedTransport& ScriptedTransport::respond(int status, std::string body, HttpHeaders headers) {
  HttpResponse response{status, std::move(headers), std::move(body)};
  return respond([response](const HttpRequest&) { return response; });
}

ScriptedTransport& ScriptedTransport::respond(Responder responder) {
  std::lock_guard lock(mutex_);
  // A step's kind is whichever field is set; send checks pending, then error, then responder.
  script_.push_back({std::move(responder), nullptr, nullptr});
  return *this;
}

ScriptedTransport& ScriptedTransport::failTransport() {
  return fail(std::make_exception_ptr(HttpError::unreachable()));
}

ScriptedTransport& ScriptedTransport::fail(std::exception_ptr error) {
  std::lock_guard lock(mutex_);
  script_.push_back({nullptr, std::move(error), nullptr});
  return *this;
}

std::shared_ptr<PendingResponse> ScriptedTransport::hold() {
  auto pending = std::make_shared<PendingResponse>();
  std::lock_guard lock(mutex_);
  script_.push_back({nullptr, nullptr, pending});
  return pending;
}

// The request is logged before the script is checked, so requests() also holds an unscripted
// request.
std::optional<ScriptedTransport::Step> ScriptedTransport::nextStep(const HttpRequest& request) {
  std::lock_guard lock(mutex_);
  log_.push_back(request);
  if (script_.empty()) return std::nullopt;
  Step step = std::move(script_.front());
  script_.pop_front();
  return step;
}

Task<HttpResponse> ScriptedTransport::send(HttpRequest request) {
  std::optional<Step> step = nextStep(request);
  // ADD_FAILURE marks the test failed, and the throw stops the caller's task from going on with no
  // response.
  if (!step) {
    ADD_FAILURE() << "unscripted request: " << methodName(request.method) << " " << request.url;
    throw std::logic_error("unscripted request");
  }
  if (step->pending) co_return co_await PendingResponse::wait(step->pending);
  if (step->error) std::rethrow_exception(step->error);
  co_return step->responder(request);
}

std::vector<HttpRequest> ScriptedTransport::requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

HttpRequest ScriptedTransport::request(std::size_t index) const {
  std::lock_guard lock(mutex_);
  if (index >= log_.size()) throw std::out_of_range("no request " + std::to_string(index));
  return log_.at(index);
}

std::size_t ScriptedTransport::requestCount() const {
  std::lock_guard lock(mutex_);
  return log_.size();
}

// A test can expect 0 to prove every scripted step was used.
std::size_t ScriptedTransport::remainingSteps() const {
  std::lock_guard lock(mutex_);
  return script_.size();
}

}  // namespace pelmora::testing
