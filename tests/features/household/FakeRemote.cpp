/*
 * Routes the fake remote's requests and implements the held request it can hand back. send first
 * looks for a held request on the route, then for token refusal, then for a stored answer, and
 * otherwise answers 404, logging each route key under the mutex. A held request parks the sending
 * coroutine until the test calls release, or hands over an answer that was released before anyone
 * waited.
 */
#include "tests/features/household/FakeRemote.h"

namespace pelmora::testing {

// Resolves outside the lock, so whatever resumes cannot deadlock on it. With no waiter, the answer
// is kept for the next wait, and a second early release replaces the first.
void HeldRequest::release(HttpResponse response) {
  std::shared_ptr<Completion<HttpResponse>> completion;
  {
    std::lock_guard lock(mutex_);
    completion = std::exchange(completion_, nullptr);
    if (!completion) early_ = std::move(response);
  }
  if (completion) completion->resolve(std::move(response));
}

bool HeldRequest::isWaiting() const {
  std::lock_guard lock(mutex_);
  return completion_ != nullptr;
}

bool HeldRequest::wasCancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

Task<HttpResponse> HeldRequest::wait() {
  auto self = shared_from_this();
  return suspendUntil<HttpResponse>(
      [self](std::shared_ptr<Completion<HttpResponse>> completion) -> std::function<void()> {
        std::unique_lock lock(self->mutex_);
        // An answer released early resolves at once, and no cancel action is returned.
        if (self->early_) {
          auto response = std::exchange(self->early_, std::nullopt);
          lock.unlock();
          completion->resolve(std::move(*response));
          return {};
        }
        self->completion_ = completion;
        // When run, the returned action drops the completion and marks the request cancelled, so a
        // later release is kept as early_ instead.
        return [self] {
          std::lock_guard cancelLock(self->mutex_);
          self->completion_ = nullptr;
          self->cancelled_ = true;
        };
      });
}

std::string FakeRemote::keyOf(HttpMethod method, const std::string& path) const {
  return std::string(methodName(method)) + " " + path;
}

std::string FakeRemote::pathOf(const std::string& url) const {
  // Strips the base URL only when the URL starts with it, then drops the query: base +
  // "/groceries?x=1" gives "/groceries".
  std::string path = url.rfind(baseUrl_, 0) == 0 ? url.substr(baseUrl_.size()) : url;
  return path.substr(0, path.find('?'));
}

void FakeRemote::on(HttpMethod method, const std::string& path, int status, std::string body) {
  HttpResponse response(status, {}, std::move(body));
  on(method, path, [response](const HttpRequest&) { return response; });
}

void FakeRemote::on(HttpMethod method, const std::string& path, Answer answer) {
  std::lock_guard lock(mutex_);
  answers_[keyOf(method, path)] = std::move(answer);
}

std::shared_ptr<HeldRequest> FakeRemote::hold(HttpMethod method, const std::string& path) {
  auto held = std::make_shared<HeldRequest>();
  std::lock_guard lock(mutex_);
  held_[keyOf(method, path)].push_back(held);
  return held;
}

void FakeRemote::refuseAllTokens(bool refuse) {
  std::lock_guard lock(mutex_);
  refuseTokens_ = refuse;
}

Task<HttpResponse> FakeRemote::send(HttpRequest request) {
  const std::string key = keyOf(request.method, pathOf(request.url));
  std::shared_ptr<HeldRequest> held;
  std::optional<HttpResponse> answer;
  {
    std::lock_guard lock(mutex_);
    log_.push_back(key);
    auto waiting = held_.find(key);
    // Held requests are taken one per request, in the order hold was called, and win over token
    // refusal and stored answers.
    if (waiting != held_.end() && !waiting->second.empty()) {
      held = waiting->second.front();
      waiting->second.erase(waiting->second.begin());
    } else if (refuseTokens_ && (request.headers.get("Authorization") || key == "POST /auth/refresh")) {
      answer.emplace(401, HttpHeaders{}, "{}");
    } else if (auto found = answers_.find(key); found != answers_.end()) {
      answer.emplace(found->second(request));
    } else {
      answer.emplace(404, HttpHeaders{}, "{\"error\":\"Not found\"}");
    }
  }
  // The lock is already released here, so other requests proceed while this one waits.
  if (held) co_return co_await held->wait();
  co_return *answer;
}

std::vector<std::string> FakeRemote::log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::size_t FakeRemote::count(const std::string& line) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count(log_.begin(), log_.end(), line));
}

void FakeRemote::clearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

}  // namespace pelmora::testing
