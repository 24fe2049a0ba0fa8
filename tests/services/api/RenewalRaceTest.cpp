/*
 * Stresses renewal against sign-in and sign-out on other threads. Twelve jobs, four on each of
 * three clients, run on a four-thread pool, and each sends 200 GETs to a server that refuses every
 * other ordinary request, so renewals keep writing the shared session. Meanwhile the main thread
 * clears, sets, reads and restores that same session in a loop. Once every job has finished,
 * within 30 seconds, each must have succeeded, and the session in memory must match the key-value
 * and secure stores field for field.
 */
#include "services/api/HttpAuthenticatedApiClient.h"

#include "platform/async/SupervisorScope.h"
#include "platform/async/ThreadPool.h"
#include "services/session/SessionExpiryService.h"
#include "services/session/SessionManager.h"
#include "tests/support/RecordingStores.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// A server that refuses every other request and answers every renewal with a fresh pair.
class FlakyServer final : public HttpClient {
 public:
  // Answers at once without suspending. The answer is chosen under the lock because pool threads
  // call this concurrently.
  Task<HttpResponse> send(HttpRequest request) override { co_return answer(request); }

 private:
  HttpResponse answer(const HttpRequest& request) {
    std::lock_guard lock(mutex_);
    // A renewal is recognised by its URL alone, and the refresh token in its body is never
    // checked, so any renewal succeeds, even one carrying a token the main thread has just
    // replaced.
    if (request.url.ends_with("/auth/refresh")) {
      const std::string n = std::to_string(++issued_);
      return HttpResponse(200, {},
                          R"({"accessToken":"fake-access-)" + n + R"(","refreshToken":"fake-refresh-)" + n + "\"}");
    }
    // calls_ counts only ordinary requests and is shared by every client. An odd count gets 401
    // and an even one 200, so the first call gets 401 and the second 200.
    return HttpResponse(++calls_ % 2 ? 401 : 200);
  }

  std::mutex mutex_;
  int issued_ = 0;
  int calls_ = 0;
};

// Each status is discarded, so a job fails only if a send throws.
Task<void> sendMany(HttpClient& http, std::string url, int count) {
  for (int i = 0; i < count; ++i) {
    HttpResponse response = co_await http.send(HttpRequest(HttpMethod::Get, url));
    (void)response;
  }
}

// Renewals on a pool write the session while the main thread signs in and out: the memory and
// the stores must never disagree afterwards, and nothing may race (the sanitizer run checks).
TEST(RenewalRaceTest, PoolRenewalsRacingMainThreadSignInsAndOutsKeepTheSessionWhole) {
  testing::RecordingStores stores;
  auto sessions = std::make_shared<SessionManager>(stores.keyValue, stores.secure);
  auto expiry = std::make_shared<SessionExpiryService>();
  auto server = std::make_shared<FlakyServer>();
  sessions->setSession(Session("ann@example.test", "fake-access-0", "fake-refresh-0", "u-1"));
  // The three clients share one server, one session manager and one expiry service, so their
  // renewals race on the same session.
  std::vector<std::unique_ptr<HttpAuthenticatedApiClient>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(
        std::make_unique<HttpAuthenticatedApiClient>(server, "https://api.pelmora.test/api/v1", sessions, expiry));
  }

  ThreadPool pool(4);
  std::vector<Job> jobs;
  {
    SupervisorScope scope(pool);
    for (auto& client : clients) {
      // That makes 3 × 4 jobs × 200 sends, so 2400 ordinary requests, plus a renewal after each
      // 401.
      for (int i = 0; i < 4; ++i) jobs.push_back(scope.launch(sendMany(client->http(), client->url("/location"), 200)));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto running = [&] {
      for (const auto& job : jobs) {
        if (!job.isCompleted()) return true;
      }
      return false;
    };
    while (running() && std::chrono::steady_clock::now() < deadline) {
      sessions->clearSession();
      sessions->setSession(Session("bo@example.test", "fake-access-bo", "fake-refresh-bo", "u-2"));
      (void)sessions->currentSession();
      sessions->restoreSession();
    }
    // Fails if the deadline passed while any job was still running.
    ASSERT_FALSE(running());
  }

  // Then checks that memory and both stores agree on whichever session is left at the end.
  for (const auto& job : jobs) EXPECT_EQ(job.outcome(), JobOutcome::Succeeded);
  auto session = sessions->currentSession();
  ASSERT_TRUE(session.has_value());
  EXPECT_EQ(stores.keyValue->peek("ribs.session.email"), session->email);
  EXPECT_EQ(stores.secure->peek("ribs.session.accessToken"), session->accessToken);
  EXPECT_EQ(stores.secure->peek("ribs.session.refreshToken"), session->refreshToken);
}

}  // namespace
}  // namespace pelmora
