#pragma once

#include "platform/async/Suspend.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpMethod.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {

// A request the test answers when it chooses.
class HeldRequest : public std::enable_shared_from_this<HeldRequest> {
 public:
  void release(HttpResponse response);
  bool isWaiting() const;
  bool wasCancelled() const;

 private:
  friend class FakeRemote;
  Task<HttpResponse> wait();

  mutable std::mutex mutex_;
  std::shared_ptr<Completion<HttpResponse>> completion_;
  std::optional<HttpResponse> early_;
  bool cancelled_ = false;
};

// The remote service as a whole tree of units meets it: every request is answered at once by its
// route (method and path below the base URL), so the order in which units send does not matter.
// Unknown routes get 404. Requests are logged as "GET /household" (no bodies or headers: they
// carry passwords and tokens). Safe to use from several threads.
class FakeRemote final : public HttpClient {
 public:
  using Answer = std::function<HttpResponse(const HttpRequest&)>;

  explicit FakeRemote(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}

  const std::string& baseUrl() const { return baseUrl_; }

  // Replaces any earlier answer of the route.
  void on(HttpMethod method, const std::string& path, int status, std::string body = "{}");
  void on(HttpMethod method, const std::string& path, Answer answer);
  // The next request to the route waits until the test releases it.
  std::shared_ptr<HeldRequest> hold(HttpMethod method, const std::string& path);
  // From now on every request with a bearer token, and every token renewal, is refused with 401.
  void refuseAllTokens(bool refuse = true);

  Task<HttpResponse> send(HttpRequest request) override;

  std::vector<std::string> log() const;
  std::size_t count(const std::string& line) const;
  void clearLog();

 private:
  std::string keyOf(HttpMethod method, const std::string& path) const;
  std::string pathOf(const std::string& url) const;

  std::string baseUrl_;
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, std::vector<std::shared_ptr<HeldRequest>>> held_;
  bool refuseTokens_ = false;
  std::vector<std::string> log_;
};

}  // namespace pelmora::testing
