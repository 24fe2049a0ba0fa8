#pragma once

#include "platform/async/Flow.h"
#include "platform/async/Task.h"
#include "platform/http/CurlHttpClient.h"
#include "services/api/ApiClients.h"
#include "services/session/SessionExpiryServiceInterface.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"
#include "tests/support/Poll.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pelmora::testing {

inline constexpr const char* kSessionText = "Your session expired. Please sign in again.";
inline constexpr const char* kDetailsText = "Please check the details and try again.";

// Runs main-thread work and checks `done()` every millisecond, for conditions that another thread
// (the background pool, the transport) makes true without posting to the main queue.
inline bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  return Poll(timeout).each([] { mainQueue().runPending(); }).until(done);
}

// Counts the expiry reports of a session, from any thread.
class CountingExpiry final : public SessionExpiryServiceInterface {
 public:
  const EventSource<Unit>& sessionExpiredEvents() const override { return source_; }
  void reportExpired() override { ++reports; }

  std::atomic<int> reports{0};

 private:
  EventStream<Unit> stream_;
  EventSource<Unit> source_{stream_.source()};
};

// The message a service operation fails with, or "no failure".
template <class T>
std::string failureOf(Task<T> task) {
  try {
    runMain(std::move(task));
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no failure";
}

template <class T>
std::string failureOf(const Flow<T>& flow) {
  return failureOf(flow.first());
}

// One row of a service's status table: the request an operation sends, the statuses it accepts and
// the text each refused status fails with.
template <class Service>
struct ServiceOperation {
  std::string name;
  std::function<Task<void>(Service&)> call;
  HttpMethod method;
  std::string path;
  std::optional<std::string> body;
  std::vector<int> successes;
  std::vector<std::pair<int, std::string>> refusals;
};

// The rows, each refused on 401 and 422 too, which every operation tells alike.
template <class Service>
std::vector<ServiceOperation<Service>> withSharedRefusals(std::vector<ServiceOperation<Service>> rows) {
  for (ServiceOperation<Service>& op : rows) {
    op.refusals.emplace_back(401, kSessionText);
    op.refusals.emplace_back(422, kDetailsText);
  }
  return rows;
}

// Runs each row against a fresh fake client: every accepted status ends without a failure and the
// request carries the row's method, path and body; every refused status fails with its text.
template <class Service>
void expectStatusTable(const std::vector<ServiceOperation<Service>>& operations,
                       const std::function<std::string(const ServiceOperation<Service>&)>& answer) {
  for (const ServiceOperation<Service>& op : operations) {
    SCOPED_TRACE(op.name);
    for (int status : op.successes) {
      FakeApiClient api;
      Service service(api);
      api.transport().respond(status, answer(op));
      EXPECT_EQ(failureOf(op.call(service)), "no failure") << status;
      HttpRequest sent = api.transport().request(0);
      EXPECT_EQ(sent.method, op.method);
      EXPECT_EQ(sent.url, api.url(op.path));
      EXPECT_EQ(sent.body, op.body);
    }
    for (const auto& [status, text] : op.refusals) {
      FakeApiClient api;
      Service service(api);
      api.transport().respond(status, answer(op));
      EXPECT_EQ(failureOf(op.call(service)), text) << status;
    }
  }
}

// A client over real libcurl, so a test sees what a server actually receives.
class LoopbackApi final : public AuthenticatedApiClient {
 public:
  explicit LoopbackApi(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}
  HttpClient& http() override { return client_; }
  std::string url(const std::string& path) const override { return baseUrl_ + path; }
  // It signs nothing, so it has no tokens to hide.
  std::string redactTokens(std::string text) const override { return text; }

 private:
  std::string baseUrl_;
  CurlHttpClient client_;
};

}  // namespace pelmora::testing
