#include "RawConnection.h"
#include "tests/support/AsyncTestSupport.h"

#include "server/http/Party.h"
#include "server/http/Session.h"
#include "server/http/SessionPolicy.h"

#include <gtest/gtest.h>

#include <boost/asio.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::testing {
namespace {

namespace net = boost::asio;
using server::Admission;
using server::AnswerRoom;
using server::NetworkKey;
using server::SignInQueue;
using namespace std::chrono_literals;

// What the session asked of the service, shared by the fake roles below.
struct Record {
  int inFlight = 0;
  int mostInFlight = 0;
  int begun = 0;
  int finished = 0;
  int bodiesAsked = 0;
  std::size_t bodyBytes = 0;
  int signInsPushed = 0;
  int checksDropped = 0;
  std::vector<int> observed;
};

class Recorder {
 public:
  template <class Change>
  void note(Change change) {
    std::lock_guard lock(mutex_);
    change(record_);
  }
  Record record() {
    std::lock_guard lock(mutex_);
    return record_;
  }

 private:
  std::mutex mutex_;
  Record record_;
};

// Pools that refuse where a test asks them to: a body when told to, every sign-in (its lane is
// full).
class RefusingPools final : public server::SessionPools {
 public:
  explicit RefusingPools(Recorder& recorder) : recorder_(recorder) {}

  bool admitsBodies = true;
  std::chrono::seconds bodyRetry{37};
  std::chrono::seconds signInRetry{41};

  Admission::Standing standingOf(const server::ApiRequest&) override { return Admission::Standing::Anonymous; }
  std::optional<Admission::BodyGrant> admitBody(std::size_t bytes, const NetworkKey&, Admission::Standing,
                                                Clock::time_point) override {
    recorder_.note([&](Record& record) {
      ++record.bodiesAsked;
      record.bodyBytes = bytes;
    });
    if (!admitsBodies) return std::nullopt;
    return Admission::BodyGrant();
  }
  std::chrono::seconds bodyRetryAfter(std::size_t, const NetworkKey&, Admission::Standing) override {
    return bodyRetry;
  }
  std::optional<SignInQueue::Ticket> pushSignIn(SignInQueue::Lane, const NetworkKey&, SignInQueue::Work) override {
    recorder_.note([](Record& record) { ++record.signInsPushed; });
    return std::nullopt;
  }
  void hashNext() override {}
  std::optional<SignInQueue::Work> abandonSignIn(SignInQueue::Ticket) override { return std::nullopt; }
  std::chrono::seconds signInRetryAfter(SignInQueue::Lane) override { return signInRetry; }
  AnswerRoom& answerRoom() override { return room_; }
  AnswerRoom::Holder holderOf(const NetworkKey& source, const server::ApiRequest&) override {
    return {source, server::Party()};
  }
  void makeRoom() override {}

 private:
  Recorder& recorder_;
  AnswerRoom room_{1 << 20, {}, [](const void*) {}};
};

// Serving threads: a pool of one, with no turns.
class OneServingThread final : public server::SessionServing {
 public:
  void serve(std::function<void()> task) override { net::post(thread_, std::move(task)); }
  void serveInTurn(const server::ApiRequest&, std::function<void()> task) override { serve(std::move(task)); }
  void join() { thread_.join(); }

 private:
  net::thread_pool thread_{1};
};

// An API that reaches no household: every request it serves is answered 204, every sign-in the
// limits let through.
class NoHouseholdApi final : public server::SessionApi {
 public:
  explicit NoHouseholdApi(Recorder& recorder) : recorder_(recorder) {}

  std::optional<server::Reply> screen(const server::ApiRequest&, const server::RouteMatch&) override {
    return std::nullopt;
  }
  server::Reply handle(const server::ApiRequest&, const server::RouteMatch&) override { return server::noContent(); }
  bool mayMakeAgain(const server::ApiRequest&, const server::RouteMatch&) override { return false; }
  bool mayWaitInRead() override { return true; }
  server::PasswordCheck admitPasswordCheck(const server::ApiRequest&, const server::RouteMatch&) override { return {}; }
  server::Reply finishPasswordCheck(const server::ApiRequest&, const server::RouteMatch&,
                                    server::PasswordCheck&) override {
    return server::notFound();
  }
  void dropPasswordCheck(const server::PasswordCheck&) override {
    recorder_.note([](Record& record) { ++record.checksDropped; });
  }
  void reportFault(const std::string& cause) override { ADD_FAILURE() << cause; }

 private:
  Recorder& recorder_;
};

// Counts the answers in flight, and the most ever at once.
class CountingLifeCycle final : public server::SessionLifeCycle {
 public:
  explicit CountingLifeCycle(Recorder& recorder) : recorder_(recorder) {}

  bool isStopping = false;

  bool enlist(server::Session&) override { return true; }
  void delist(server::Session&) override {}
  void begin() override {
    recorder_.note([](Record& record) {
      ++record.begun;
      record.mostInFlight = std::max(record.mostInFlight, ++record.inFlight);
    });
  }
  bool beginServing() override {
    begin();
    return true;
  }
  void finished() override {
    recorder_.note([](Record& record) {
      ++record.finished;
      --record.inFlight;
    });
  }
  bool stopping() const override { return isStopping; }
  Clock::time_point graceEnds() const override { return {}; }

 private:
  Recorder& recorder_;
};

// Records the status of every answer observed; no test hooks.
class RecordingHooks final : public server::SessionHooks {
 public:
  explicit RecordingHooks(Recorder& recorder) : recorder_(recorder) {}

  void observe(const server::ApiRequest&, const std::string&, int status, std::string_view,
               Clock::time_point) override {
    recorder_.note([&](Record& record) { record.observed.push_back(status); });
  }
  bool intercepts() const override { return false; }
  std::optional<server::Reply> intercept(const server::ApiRequest&) override { return std::nullopt; }
  void awaiting() override {}

 private:
  Recorder& recorder_;
};

// A service that says no where a test asks it to and records what the session asked.
struct FakeService {
  Recorder recorder;
  RefusingPools pools{recorder};
  OneServingThread serving;
  NoHouseholdApi api{recorder};
  CountingLifeCycle lifeCycle{recorder};
  RecordingHooks hooks{recorder};

  server::SessionPolicy policy() { return {pools, serving, api, lifeCycle, hooks}; }
  Record record() { return recorder.record(); }
};

// One session on a loop of its own, its client a raw connection.
class SessionTest : public ::testing::Test {
 protected:
  void startSession(bool busy = false) {
    net::ip::tcp::acceptor acceptor(io_, {net::ip::make_address("127.0.0.1"), 0});
    client_ = std::make_unique<RawConnection>(acceptor.local_endpoint().port());
    auto session = std::make_shared<server::Session>(service_.policy(), options_, onLoop_, acceptor.accept(),
                                                     server::NetAddress::v4(0x7f000001));
    net::post(io_, [session, busy] {
      if (busy) return session->startBusy(Admission::ConnectionGrant());
      session->start(Admission::ConnectionGrant());
    });
    loop_ = std::thread([this] {
      onLoop_.bind();
      io_.run();
    });
  }

  void TearDown() override {
    client_.reset();
    keepLooping_.reset();
    io_.stop();
    if (loop_.joinable()) loop_.join();
    service_.serving.join();
  }

  FakeService service_;
  server::FrontendOptions options_;
  server::SequenceChecker onLoop_;
  net::io_context io_{1};
  net::executor_work_guard<net::io_context::executor_type> keepLooping_ = net::make_work_guard(io_);
  std::thread loop_;
  std::unique_ptr<RawConnection> client_;
};

// The session answers what the service refuses with the service's own time to come back, counts
// the answer in flight until it is out, and closes when a body it never read stands in the way.
TEST_F(SessionTest, ABodyTheServiceHasNoRoomForIsAnswered503WithItsRetryAfterAndClosed) {
  service_.pools.admitsBodies = false;
  startSession();
  ASSERT_TRUE(client_->send("POST /api/v1/auth/refresh HTTP/1.1\r\nHost: t\r\nContent-Length: 10\r\n\r\n"));
  const std::string answer = client_->readAnswer(30s);
  EXPECT_EQ(RawConnection::status(answer), 503) << answer;
  EXPECT_EQ(RawConnection::header(answer, "Retry-After"), "37");
  EXPECT_TRUE(client_->closedWithin(30s));
  const auto record = service_.record();
  EXPECT_EQ(record.bodiesAsked, 1);
  EXPECT_EQ(record.bodyBytes, 10u);
  EXPECT_EQ(record.observed, std::vector<int>{503});
  EXPECT_EQ(record.inFlight, 0);
}

// A sign-in the limits let through but its lane has no place for is given back and answered 503
// with the lane's time to come back, never hashed.
TEST_F(SessionTest, ASignInItsLaneHasNoPlaceForIsGivenBackAndAnswered503WithTheLanesRetryAfter) {
  startSession();
  ASSERT_TRUE(client_->send("POST /api/v1/auth/login HTTP/1.1\r\nHost: t\r\nContent-Length: 2\r\n\r\n{}"));
  const std::string answer = client_->readAnswer(30s);
  EXPECT_EQ(RawConnection::status(answer), 503) << answer;
  EXPECT_EQ(RawConnection::header(answer, "Retry-After"), "41");
  const auto record = service_.record();
  EXPECT_EQ(record.signInsPushed, 1);
  EXPECT_EQ(record.checksDropped, 1);
  EXPECT_EQ(record.observed, std::vector<int>{503});
}

// Every way an answer is reached, from the loop or from a serving thread, goes out told to the
// observer once with the status the client reads, and is counted in flight once until it is out.
struct AnswerCase {
  const char* name;
  std::string request;
  int status;
  bool admitsBodies = true;
  bool stopping = false;
  bool busy = false;
};

void PrintTo(const AnswerCase& answerCase, std::ostream* out) { *out << answerCase.name; }

class SessionAnswerTest : public SessionTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SessionAnswerTest, IsObservedOnceAndCountedInFlightOnceUntilItIsOut) {
  const AnswerCase& answerCase = GetParam();
  service_.pools.admitsBodies = answerCase.admitsBodies;
  service_.lifeCycle.isStopping = answerCase.stopping;
  startSession(answerCase.busy);
  if (!answerCase.request.empty()) {
    ASSERT_TRUE(client_->send(answerCase.request));
  }
  const std::string answer = client_->readAnswer(30s);
  EXPECT_EQ(RawConnection::status(answer), answerCase.status) << answer;
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto record = service_.record();
        return record.begun > 0 && record.finished == record.begun;
      },
      30s));
  const auto record = service_.record();
  EXPECT_EQ(record.observed, std::vector<int>{answerCase.status});
  EXPECT_EQ(record.mostInFlight, 1);
}

const std::string kLargeBody(100'000, 'x');

INSTANTIATE_TEST_SUITE_P(
    EveryWayToAnAnswer, SessionAnswerTest,
    ::testing::Values(
        AnswerCase{"NoRoomForTheConnection", "", 503, true, false, true},
        AnswerCase{"Malformed", "GET /api/v1/groceries HTTP/1.1\r\nNo colon here\r\n\r\n", 400},
        AnswerCase{"OutsideTheBasePath", "GET /elsewhere HTTP/1.1\r\nHost: t\r\n\r\n", 404},
        AnswerCase{"NoRoute", "GET /api/v1/nowhere HTTP/1.1\r\nHost: t\r\n\r\n", 404},
        AnswerCase{"NoRoomForTheBody", "POST /api/v1/groceries HTTP/1.1\r\nHost: t\r\nContent-Length: 10\r\n\r\n", 503,
                   false},
        AnswerCase{"Served", "GET /api/v1/groceries HTTP/1.1\r\nHost: t\r\n\r\n", 204},
        AnswerCase{"ServedAfterItsBodyWasScreened",
                   "POST /api/v1/groceries HTTP/1.1\r\nHost: t\r\nContent-Length: 100000\r\n\r\n" + kLargeBody, 204},
        AnswerCase{"StartedWhileTheServiceStops", "GET /api/v1/groceries HTTP/1.1\r\nHost: t\r\n\r\n", 503, true, true},
        AnswerCase{"ASignInItsLaneHasNoPlaceFor",
                   "POST /api/v1/auth/login HTTP/1.1\r\nHost: t\r\nContent-Length: 2\r\n\r\n{}", 503}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora::testing
