#pragma once

#include "server/api/NetworkKey.h"
#include "server/api/HouseholdApi.h"
#include "server/api/Reply.h"
#include "server/http/Admission.h"
#include "server/http/AnswerRoom.h"
#include "server/http/SignInQueue.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::server {

class Session;

// What a connection's session asks of the service it belongs to, one role an interface. The
// session decides only how its connection is read and written and within which deadlines, as its
// options say (the client's address among what it reads: the trusted proxy's one header, when the
// options name one); everything the service shares between connections (who takes which pool and
// turn, whose an answer is, which answer may be made again, when it stops) is the service's.
//
// The session calls each member on the loop, except where a member says a serving or hashing
// thread may call it too; each member is safe from where it is called.

// The pools connections share: bodies being read, places among the sign-ins waiting for a hash,
// and the room answers take.
class SessionPools {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~SessionPools() = default;

  // Whether `request` is a member's: its token is one the service knows a household for now.
  // Served in its turn (SessionServing::serveInTurn), a request's token is looked up.
  virtual Admission::Standing standingOf(const ApiRequest& request) = 0;
  // Room for a request body of `bytes` of `source`'s while it is read and served, until `until`,
  // in the share its standing takes; nothing when there is none, and then when to come back.
  virtual std::optional<Admission::BodyGrant> admitBody(std::size_t bytes, const NetworkKey& source,
                                                        Admission::Standing standing, Clock::time_point until) = 0;
  virtual std::chrono::seconds bodyRetryAfter(std::size_t bytes, const NetworkKey& source,
                                              Admission::Standing standing) = 0;

  // A sign-in waiting for a hash in its lane and its source's turn; nothing when the lane or the
  // source's share of it is full. Each ticket owes one hashNext().
  virtual std::optional<SignInQueue::Ticket> pushSignIn(SignInQueue::Lane lane, const NetworkKey& source,
                                                        SignInQueue::Work work) = 0;
  // Runs the next sign-in waiting, if any, on a hashing thread.
  virtual void hashNext() = 0;
  // A waiting sign-in's work, taken out of the queue; nothing when it has started already.
  virtual std::optional<SignInQueue::Work> abandonSignIn(SignInQueue::Ticket ticket) = 0;
  virtual std::chrono::seconds signInRetryAfter(SignInQueue::Lane lane) = 0;

  // The room answers share, from their making (on a serving thread) until their client has read
  // them (on the loop).
  virtual AnswerRoom& answerRoom() = 0;
  // Whose answer to `request`, from a client of `source`, is among the answers the room holds
  // (from any thread).
  virtual AnswerRoom::Holder holderOf(const NetworkKey& source, const ApiRequest& request) = 0;
  // While the answers hold more than their bound, drops the unread ones of whoever holds the most.
  virtual void makeRoom() = 0;
};

// The serving threads, which make answers.
class SessionServing {
 public:
  virtual ~SessionServing() = default;

  // Runs `task` on a serving thread, in no one's turn.
  virtual void serve(std::function<void()> task) = 0;
  // Runs `task` on a serving thread in the turn `request` takes among the shares (from any
  // thread). `request` outlives the task's run.
  virtual void serveInTurn(const ApiRequest& request, std::function<void()> task) = 0;
};

// The household API, on serving and hashing threads: what can be answered before the body, a
// request's answer, and a sign-in's admission, hash and giving back.
class SessionApi {
 public:
  virtual ~SessionApi() = default;

  virtual std::optional<Reply> screen(const ApiRequest& request, const RouteMatch& match) = 0;
  virtual Reply handle(const ApiRequest& request, const RouteMatch& match) = 0;
  // Whether a request whose making was stopped for room may be made again from the start.
  virtual bool mayMakeAgain(const ApiRequest& request, const RouteMatch& match) = 0;
  // Whether an answer being made on this thread may wait for room where it is, inside its read:
  // asked with the answer room's lock held, so it takes no lock of the service's.
  virtual bool mayWaitInRead() = 0;
  virtual PasswordCheck admitPasswordCheck(const ApiRequest& request, const RouteMatch& match) = 0;
  virtual Reply finishPasswordCheck(const ApiRequest& request, const RouteMatch& match, PasswordCheck& check) = 0;
  virtual void dropPasswordCheck(const PasswordCheck& check) = 0;
  // A fault no client is told the cause of (from any thread).
  virtual void reportFault(const std::string& cause) = 0;
};

// The service's life: its list of open sessions, the answers in flight a stop waits for, and the
// stop itself.
class SessionLifeCycle {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~SessionLifeCycle() = default;

  // The service's list of open sessions. False when the service is stopping: the connection is
  // dropped without an answer.
  virtual bool enlist(Session& session) = 0;
  // From the session's destructor, on any thread.
  virtual void delist(Session& session) = 0;

  // Counts an answer as in flight (being made or written), until finished().
  virtual void begin() = 0;
  // As begin(), for work that needs a serving thread: false once a stop has seen the last answer
  // made, after which work handed to the serving threads would never run.
  virtual bool beginServing() = 0;
  // From any thread.
  virtual void finished() = 0;
  // Whether the service is stopping, and until when answers going out may still take (from any
  // thread; the grace is set before the stop is).
  virtual bool stopping() const = 0;
  virtual Clock::time_point graceEnds() const = 0;
};

// What is told about the answers, and the test hooks.
class SessionHooks {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~SessionHooks() = default;

  // Told about every answer, once, before it goes out.
  virtual void observe(const ApiRequest& request, const std::string& query, int status, std::string_view route,
                       Clock::time_point start) = 0;
  // Whether test hooks may answer requests: with them every body is read before the route decides.
  virtual bool intercepts() const = 0;
  // The test hooks' answer to a request, or nothing (on a serving or hashing thread).
  virtual std::optional<Reply> intercept(const ApiRequest& request) = 0;
  // Called each time a connection starts waiting for its next request (test hooks).
  virtual void awaiting() = 0;
};

// The roles a session is given; each outlives it.
struct SessionPolicy {
  SessionPools& pools;
  SessionServing& serving;
  SessionApi& api;
  SessionLifeCycle& lifeCycle;
  SessionHooks& hooks;
};

}  // namespace pelmora::server
