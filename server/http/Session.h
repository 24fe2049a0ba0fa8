#pragma once

#include "server/api/HouseholdApi.h"
#include "server/api/Reply.h"
#include "server/http/Admission.h"
#include "server/http/AnswerRoom.h"
#include "server/http/ClientAddress.h"
#include "server/http/FrontendOptions.h"
#include "server/http/SequenceChecker.h"
#include "server/http/SessionPolicy.h"
#include "server/http/SignInQueue.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace pelmora::server {

// One client's connection: it waits for a request, reads it within its deadline, hands it to the
// serving threads and writes the answer, a request at a time, until the connection closes. What
// the service decides (room, turns, whose an answer is, sign-in lanes, stopping) it asks its
// policy's roles. Everything here runs on the connection loop, whose one thread needs no strand,
// except what says otherwise.
class Session final : public std::enable_shared_from_this<Session> {
 public:
  using Clock = std::chrono::steady_clock;
  using Socket = boost::asio::ip::tcp::socket;

  // How long an answer being made waits at most for room while its own holder's answers are read.
  static constexpr std::chrono::seconds kMakingWait{10};

  enum class State {
    Idle,       // waiting for the next request (the first included)
    Reading,    // a request's headers or body are arriving
    Serving,    // the request is on a serving thread; the loop only watches for the client leaving
    Writing,    // its answer is going out
    Lingering,  // the answer is out and what the client still sends is dropped before the close
    Closed,
  };

  // `options`: the bounds, base path and trusted proxy, used as given (normalized); it, the
  // policy's roles and `onLoop` outlive the session. `onLoop` checks that what runs on the loop does.
  Session(SessionPolicy policy, const FrontendOptions& options, const SequenceChecker& onLoop, Socket socket,
          const NetAddress& peer);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void start(Admission::ConnectionGrant connection);
  // The service has no room for the connection: it is told so and closed.
  void startBusy(Admission::ConnectionGrant connection);

  State state() const { return state_; }
  // The source the connection's share is counted under (nothing for the trusted proxy).
  const std::optional<NetworkKey>& connectionNetworkKey() const { return connection_.source(); }
  Clock::time_point since() const { return since_; }

  // Closes the connection from any thread, on the loop.
  void closeSoon();
  // Called from any thread when the server stops: a connection without a request being served
  // closes now; an answer being written gets until the stop's grace ends, then its connection
  // closes too.
  void closeOnStop();
  void close();

 private:
  enum class After { KeepOpen, Close, Linger };
  struct Outcome;
  class Making;

  // An answer counted in flight with the service: from its request's hand-off to a serving thread,
  // or else from its writing, until it is out or its request turns out to need none yet. Held by
  // the session, so an answer is counted once whichever way it came.
  class Flight {
   public:
    Flight() = default;
    explicit Flight(SessionLifeCycle& lifeCycle) : lifeCycle_(&lifeCycle) {}
    Flight(Flight&& other) noexcept : lifeCycle_(std::exchange(other.lifeCycle_, nullptr)) {}
    Flight& operator=(Flight&& other) noexcept {
      if (this != &other) {
        reset();
        lifeCycle_ = std::exchange(other.lifeCycle_, nullptr);
      }
      return *this;
    }
    ~Flight() { reset(); }
    explicit operator bool() const { return lifeCycle_ != nullptr; }
    void reset() {
      if (SessionLifeCycle* lifeCycle = std::exchange(lifeCycle_, nullptr)) lifeCycle->finished();
    }

   private:
    SessionLifeCycle* lifeCycle_ = nullptr;
  };

  using Response = boost::beast::http::response<boost::beast::http::string_body>;
  using Serializer = boost::beast::http::response_serializer<boost::beast::http::string_body>;

  bool open(Admission::ConnectionGrant connection);
  void enter(State state);
  bool peerGone();

  void awaitRequest();
  void readHeader();
  void skipEmptyLines();
  void onHeader(boost::beast::error_code error);
  void answerAtOnce(Reply reply);
  After afterAnswer() const;
  void readBody();
  void lookUpToken();
  void readRest();

  void serve();
  void queueHash(std::shared_ptr<PasswordCheck> check);
  void watchWhileQueued(SignInQueue::Ticket ticket);
  Outcome answer();
  std::optional<Reply> intercepted();
  template <class Work>
  void handOff(Work work, bool shared = false);
  NetworkKey clientNetworkKey() const;
  template <class Work>
  void complete(Work&& work);
  void carryBack(Outcome outcome, std::shared_ptr<std::string> body, AnswerRoom::Answer& made);
  void dropBody();

  void refuseUnread(boost::beast::error_code error);
  void refuse(int status);
  std::shared_ptr<Response> response(Reply& reply, std::shared_ptr<std::string> body, After after);
  void give(Reply reply, After after, AnswerRoom::Answer made = {}, std::shared_ptr<std::string> body = nullptr);
  void writeSome(std::shared_ptr<Response> message, After after, std::shared_ptr<Serializer> serializer = nullptr);
  void lingerAndClose();
  void drain();

  SessionPolicy policy_;
  const FrontendOptions& options_;
  const SequenceChecker& onLoop_;
  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  boost::asio::steady_timer timer_;  // the idle bound, or the grace of an answer going out at a stop
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  ApiRequest request_;
  RouteMatch match_;
  std::string query_;
  NetAddress peerAddress_;
  State state_ = State::Idle;
  Clock::time_point since_ = Clock::now();
  Clock::time_point start_ = Clock::now();
  Clock::time_point deadline_;
  std::size_t skipped_ = 0;     // empty lines' bytes before the request line
  bool tokenLookedUp_ = false;  // the request's token has had its turn, which looks it up
  Admission::ConnectionGrant connection_;
  Admission::BodyGrant body_;  // the request's body while it is read and served
  Flight flight_;              // the request's answer while it is made and written
  AnswerRoom::Answer answer_;  // the answer's bytes while it is written
  std::unique_ptr<std::array<char, 16 * 1024>> drainBuffer_;
  std::size_t drained_ = 0;
};

}  // namespace pelmora::server
