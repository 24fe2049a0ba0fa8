#pragma once

#include "server/api/GuessSource.h"
#include "server/api/HouseholdApi.h"
#include "server/api/Reply.h"
#include "server/http/Admission.h"
#include "server/http/AnswerRoom.h"
#include "server/http/Party.h"
#include "server/http/SignInQueue.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::server {

class Session;

// What a connection's session asks of the service it belongs to: everything but the connection's
// own reading, writing and deadlines. The session calls it on the loop, except where a member says
// a serving or hashing thread may call it too; each member is safe from where it is called.
class SessionPolicy {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~SessionPolicy() = default;

  // The service's list of open sessions. False when the service is stopping: the connection is
  // dropped without an answer.
  virtual bool enlist(Session& session) = 0;
  // From the session's destructor, on any thread.
  virtual void delist(Session& session) = 0;

  // Room for a request body of `bytes` of `source`'s while it is read and served, until `until`;
  // nothing when there is none, and then when to come back.
  virtual std::optional<Admission::BodyGrant> admitBody(std::size_t bytes, const GuessSource& source,
                                                        Clock::time_point until) = 0;
  virtual std::chrono::seconds bodyRetryAfter(std::size_t bytes, const GuessSource& source) = 0;

  // Runs `task` on a serving thread, in no one's turn.
  virtual void serve(std::function<void()> task) = 0;
  // Runs `task` on a serving thread in `party`'s turn among the shares (from any thread).
  virtual void serveInTurn(const Party& party, std::function<void()> task) = 0;
  // The household remembered for a token, without a look-up (from any thread).
  virtual std::optional<std::int64_t> rememberedHousehold(std::string_view authorization) = 0;
  // The household a request's token belongs to, remembered or looked up (on a serving thread).
  virtual std::optional<std::int64_t> findHousehold(const ApiRequest& request) = 0;

  // A sign-in waiting for a hash in its lane and its source's turn; nothing when the lane or the
  // source's share of it is full. Each ticket owes one hashNext().
  virtual std::optional<SignInQueue::Ticket> pushSignIn(SignInQueue::Lane lane, const GuessSource& source,
                                                        SignInQueue::Work work) = 0;
  // Runs the next sign-in waiting, if any, on a hashing thread.
  virtual void hashNext() = 0;
  // A waiting sign-in's work, taken out of the queue; nothing when it has started already.
  virtual std::optional<SignInQueue::Work> abandonSignIn(SignInQueue::Ticket ticket) = 0;
  virtual std::chrono::seconds signInRetryAfter(SignInQueue::Lane lane) = 0;

  // The room answers share, from their making (on a serving thread) until their client has read
  // them (on the loop).
  virtual AnswerRoom& answerRoom() = 0;
  // While the answers hold more than their bound, drops the unread ones of whoever holds the most.
  virtual void makeRoom() = 0;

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

  // Told about every answer, once, before it goes out.
  virtual void observe(const ApiRequest& request, const std::string& query, int status, std::string_view route,
                       Clock::time_point start) = 0;
  // Whether test hooks may answer requests: with them every body is read before the route decides.
  virtual bool intercepts() const = 0;
  // The test hooks' answer to a request, or nothing (on a serving or hashing thread).
  virtual std::optional<Reply> intercept(const ApiRequest& request) = 0;
  // Called each time a connection starts waiting for its next request (test hooks).
  virtual void awaiting() = 0;

  // The household API, on serving and hashing threads: what can be answered before the body, a
  // request's answer, and a sign-in's admission, hash and giving back.
  virtual std::optional<Reply> screen(const ApiRequest& request, const RouteMatch& match) = 0;
  virtual Reply handle(const ApiRequest& request, const RouteMatch& match) = 0;
  virtual PasswordCheck admitPasswordCheck(const ApiRequest& request, const RouteMatch& match) = 0;
  virtual Reply finishPasswordCheck(const ApiRequest& request, const RouteMatch& match, PasswordCheck& check) = 0;
  virtual void dropPasswordCheck(const PasswordCheck& check) = 0;
  // A fault no client is told the cause of (from any thread).
  virtual void reportFault(const std::string& cause) = 0;
};

}  // namespace pelmora::server
