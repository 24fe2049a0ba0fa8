#include "services/api/HttpAuthenticatedApiClient.h"

#include "platform/async/MainExecutor.h"
#include "platform/async/Suspend.h"
#include "platform/async/SupervisorScope.h"
#include "platform/json/JsonText.h"
#include "services/session/SessionManager.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/NamedCase.h"
#include "tests/support/RecordingStores.h"
#include "tests/support/Poll.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pelmora {
namespace {

using testing::CountingExpiry;
using testing::pollUntil;
using testing::pumpUntil;
using testing::runMain;

// A server whose refresh tokens rotate, as most real ones do: a renewal consumes the refresh token
// it was sent and issues a new pair; a consumed token is refused. Each answer is decided when the
// request arrives (the server has done its work by then) and, while the server is gated, handed
// back only when the test releases it, from another thread, so that the requester's resume waits
// on the main queue until the test pumps it.
class RotatingServer final : public HttpClient {
 public:
  Task<HttpResponse> send(HttpRequest request) override {
    std::shared_ptr<Arrival> arrival = arrive(request);
    return suspendUntil<HttpResponse>(
        [arrival](std::shared_ptr<Completion<HttpResponse>> completion) -> Canceller<HttpResponse> {
          std::shared_ptr<Arrival> local = arrival;
          std::unique_lock lock(local->mutex);
          if (!local->gated) {
            lock.unlock();
            completion->resolve(local->answer);
            return {};
          }
          local->completion = completion;
          return {};
        });
  }

  // Hands the answer of the index-th request back, from another thread.
  void release(std::size_t index) {
    std::shared_ptr<Arrival> arrival;
    {
      std::lock_guard lock(mutex_);
      arrival = arrivals_.at(index);
    }
    std::thread([arrival] {
      std::shared_ptr<Completion<HttpResponse>> completion;
      {
        std::lock_guard lock(arrival->mutex);
        completion = std::exchange(arrival->completion, nullptr);
        arrival->gated = false;
      }
      if (completion) completion->resolve(arrival->answer);
    }).join();
  }

  // Answers every request from now on at once, and hands back every answer still held.
  void openGate() {
    std::size_t count;
    {
      std::lock_guard lock(mutex_);
      gated_ = false;
      count = arrivals_.size();
    }
    for (std::size_t i = 0; i < count; ++i) release(i);
  }
  std::size_t arrived() const {
    std::lock_guard lock(mutex_);
    return arrivals_.size();
  }
  int refusedRenewals() const {
    std::lock_guard lock(mutex_);
    return refusedRenewals_;
  }
  std::string currentRefreshToken() const {
    std::lock_guard lock(mutex_);
    return refresh_;
  }

 private:
  struct Arrival {
    std::mutex mutex;
    bool gated = true;
    HttpResponse answer;
    std::shared_ptr<Completion<HttpResponse>> completion;
  };

  std::shared_ptr<Arrival> arrive(const HttpRequest& request) {
    auto arrival = std::make_shared<Arrival>();
    std::lock_guard lock(mutex_);
    arrival->gated = gated_;
    arrival->answer = request.url.ends_with("/auth/refresh") ? renew(request) : serve(request);
    arrivals_.push_back(arrival);
    return arrival;
  }

  HttpResponse renew(const HttpRequest& request) {
    if (readJson<RefreshRequestDto>(request.body.value_or("{}")).refreshToken != refresh_) {
      ++refusedRenewals_;
      return HttpResponse(401);
    }
    const std::string n = std::to_string(++issued_);
    access_ = "fake-access-" + n;
    refresh_ = "fake-refresh-" + n;
    return HttpResponse(200, {}, writeJson(TokenPairDto(access_, refresh_)));
  }

  HttpResponse serve(const HttpRequest& request) const {
    bool current = !access_.empty() && request.headers.get("Authorization") == "Bearer " + access_;
    return HttpResponse(current ? 200 : 401);
  }

  mutable std::mutex mutex_;
  bool gated_ = true;
  std::vector<std::shared_ptr<Arrival>> arrivals_;
  std::string access_;  // empty: the session's access token has expired
  std::string refresh_ = "fake-refresh-1";
  int issued_ = 1;
  int refusedRenewals_ = 0;
};

Task<void> fetch(HttpClient& http, std::string url) {
  HttpResponse response = co_await http.send(HttpRequest(HttpMethod::Get, std::move(url)));
  (void)response;
}

// Waits without running main-thread work, so a resume posted there stays untaken.
bool waitWithoutPumping(const std::function<bool()>& done) {
  return testing::Poll(std::chrono::seconds(10)).until(done);
}

struct Rig {
  Rig() { sessions->setSession(Session("ann@example.test", "fake-access-1", "fake-refresh-1", "u-1")); }

  bool sessionHolds(const std::string& refreshToken) const {
    auto session = sessions->currentSession();
    return session && session->refreshToken == refreshToken;
  }

  testing::RecordingStores stores;
  std::shared_ptr<SessionManager> sessions = std::make_shared<SessionManager>(stores.keyValue, stores.secure);
  std::shared_ptr<CountingExpiry> expiry = std::make_shared<CountingExpiry>();
  std::shared_ptr<RotatingServer> server = std::make_shared<RotatingServer>();
  HttpAuthenticatedApiClient client{server, "https://api.pelmora.test/api/v1", sessions, expiry};
  SupervisorScope scope{MainExecutor::immediate()};
};

// Brings one request to the point where its job is cancelled. Requests arrive in the order: the
// first try (401), the refresh exchange, the repeat.
struct CancelPoint {
  std::string name;
  std::function<void(Rig&)> reach;
};
void PrintTo(const CancelPoint& point, std::ostream* out) { *out << point.name; }

void takeFirstAnswer(Rig& rig) {
  rig.server->release(0);
  ASSERT_TRUE(pollUntil([&] { return rig.server->arrived() == 2; }));
}

void takeRenewal(Rig& rig) {
  takeFirstAnswer(rig);
  rig.server->release(1);
  ASSERT_TRUE(pollUntil([&] { return rig.server->arrived() == 3; }));
}

class RenewalCancellation : public ::testing::TestWithParam<CancelPoint> {};

TEST_P(RenewalCancellation, NeverSignsTheUserOut) {
  Rig rig;
  Job job = rig.scope.launch(fetch(rig.client.http(), rig.client.url("/groceries")));
  ASSERT_EQ(rig.server->arrived(), 1u);
  GetParam().reach(rig);

  job.cancel();
  ASSERT_TRUE(pumpUntil([&] { return job.isCompleted(); }));
  EXPECT_EQ(job.outcome(), JobOutcome::Cancelled);
  rig.server->openGate();  // answers what still waits too
  ASSERT_TRUE(pollUntil([&] { return !rig.client.http().isRenewing(); }));

  EXPECT_EQ(runMain(rig.client.http().send(HttpRequest(HttpMethod::Get, rig.client.url("/groceries")))).status, 200);
  EXPECT_EQ(rig.expiry->reports, 0);
  EXPECT_EQ(rig.server->refusedRenewals(), 0);
  EXPECT_TRUE(rig.sessionHolds(rig.server->currentRefreshToken()));
  EXPECT_EQ(rig.stores.secure->peek("ribs.session.refreshToken"), rig.server->currentRefreshToken());
}

INSTANTIATE_TEST_SUITE_P(
    EveryPoint, RenewalCancellation,
    ::testing::Values(CancelPoint{"WhileTheFirstTryWaits", [](Rig&) {}},
                      CancelPoint{"AfterThe401ArrivedBeforeItWasTaken", [](Rig& rig) { rig.server->release(0); }},
                      CancelPoint{"WhileTheRefreshWaits", takeFirstAnswer},
                      CancelPoint{"AsTheRefreshAnswerArrives",
                                  [](Rig& rig) {
                                    takeFirstAnswer(rig);
                                    rig.server->release(1);
                                  }},
                      CancelPoint{"AfterThePairWasStoredBeforeTheRequesterTookIt",
                                  [](Rig& rig) {
                                    takeFirstAnswer(rig);
                                    rig.server->release(1);
                                    ASSERT_TRUE(waitWithoutPumping([&] { return rig.sessionHolds("fake-refresh-2"); }));
                                  }},
                      CancelPoint{"WhileTheRepeatWaits", takeRenewal},
                      CancelPoint{"AfterTheRepeatArrivedBeforeItWasTaken",
                                  [](Rig& rig) {
                                    takeRenewal(rig);
                                    rig.server->release(2);
                                  }}),
    testing::CaseName());

}  // namespace
}  // namespace pelmora
