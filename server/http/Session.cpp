#include "server/http/Session.h"

#include "server/api/AnswerMemory.h"
#include "server/http/RequestFraming.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace pelmora::server {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

// Headers, and the lines around a chunk of a body (sizes, extensions, trailers), are read into
// a buffer of this size: past it a request is refused rather than held.
constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
// An answer finished after the stop's grace has run out gets a moment of its own.
constexpr std::chrono::milliseconds kLateAnswerGrace{250};
// How long and how much of a refused body is read and dropped before the connection closes.
constexpr std::chrono::seconds kLingerTime{5};
constexpr std::size_t kLingerBytes = 8 << 20;
// A body this small is read before the token is checked: holding it costs nothing, and checking
// first would cost every write a second trip to a serving thread.
constexpr std::size_t kUnscreenedBodyBytes = Admission::Limits{}.smallBodyBytes;

// A 503 that tells the client when to come back: the service is full now, not failing. Each pool
// says when what refused the client is sure (or, for the hashes, expected) to have room.
Reply busyReply(const char* text, std::chrono::seconds retryAfter) {
  Reply reply = refusalReply(Refusal(503, text));
  reply.headers.emplace_back("Retry-After", std::to_string(std::max<long long>(1, retryAfter.count())));
  return reply;
}

// A stopping service answers nothing more; a client that comes back finds it started again, or not.
Reply stoppingReply() { return busyReply("The service is stopping.", std::chrono::seconds(5)); }

std::string textForStatus(int status) {
  switch (status) {
    case 400:
      return "The request is malformed.";
    case 413:
      return "The request body is larger than 1 MiB.";
    case 431:
      return "The request headers are too large.";
    case 501:
      return "The request's transfer coding is not supported.";
    default:
      return "The request could not be handled.";
  }
}

// The reply's body as text, or null when it has none. A tree is freed here: a long list's takes as
// long to free as to build, which must not happen on the loop. Throws when the tree cannot be
// written as text.
std::shared_ptr<std::string> takeBodyText(Reply& reply) {
  std::shared_ptr<std::string> text;
  if (reply.text) {
    text = std::make_shared<std::string>(std::move(*reply.text));
  } else if (reply.body) {
    text = std::make_shared<std::string>(reply.body->dump());
  }
  reply.text.reset();
  reply.body.reset();
  return text;
}

// Every line of a header, as one list: a proxy may add its own line rather than extend the last.
std::string joined(const http::request_header<>& header, beast::string_view name) {
  std::string list;
  for (auto [line, end] = header.equal_range(name); line != end; ++line) {
    if (!list.empty()) list += ',';
    list.append(line->value().data(), line->value().size());
  }
  return list;
}

// The client's address: the peer's own, unless the peer is the trusted proxy and says whom it
// forwarded for in the one header the deployment names. Without a trusted proxy no header is read.
NetAddress clientOf(const http::request_header<>& header, const NetAddress& peer,
                    const std::optional<TrustedProxy>& proxy) {
  if (!proxy) return peer;
  std::string_view name = nameOf(proxy->header);
  return clientAddress(peer, proxy, joined(header, beast::string_view(name.data(), name.size())));
}

}  // namespace

// What a serving thread made of a request: an answer, a go-ahead to read the body (screening
// found nothing to refuse), a password check to queue for its hash, or nothing at all for a
// client that has gone.
struct Session::Outcome {
  enum Kind { Answer, ReadBody, Hash, Drop } kind = Answer;
  std::optional<Reply> reply = std::nullopt;
  std::shared_ptr<PasswordCheck> check = nullptr;
};

// The memory an answer takes while a serving thread makes it, counted among the answers the
// service holds a step at a time, so that a short answer never waits on the room's lock: past
// their bound it waits for room where it is, so that what it has made is kept and made once, or,
// with no room in time, is refused with 503. A step not yet taken is counted once the answer is
// made. It is made inside a database read, which may wait only while `mayWait` says so (the log
// is not waiting for the reads inside to end): otherwise it is stopped, and `wanted()` says that
// room may come by waiting, which complete() does once the read is over, to make it again.
// `credit`: room already taken for it by such a wait.
class Session::Making final : public AnswerMemory {
 public:
  static constexpr std::size_t kStep = 256 * 1024;

  Making(AnswerRoom& room, AnswerRoom::Answer& answer, std::size_t credit, SteadyClock::time_point giveUpAt,
         const std::function<bool()>& mayWait)
      : room_(room), answer_(answer), credit_(credit), giveUpAt_(giveUpAt), mayWait_(mayWait) {}
  bool refused() const { return refused_; }
  bool wanted() const { return wanted_; }
  // The room it would need to go on from where it was stopped.
  std::size_t needed() const { return held_ + asked_; }

 protected:
  void take(std::size_t bytes) override {
    pending_ += bytes;
    if (pending_ < kStep) return;
    std::size_t ask = std::exchange(pending_, 0);
    const std::size_t fromCredit = std::min(ask, credit_);
    credit_ -= fromCredit;
    held_ += fromCredit;
    ask -= fromCredit;
    if (ask == 0) return;
    AnswerRoom::Taken taken = room_.await(answer_, ask, giveUpAt_, mayWait_);
    if (taken == AnswerRoom::Taken::Granted) {
      held_ += ask;
      return;
    }
    refused_ = true;
    wanted_ = taken == AnswerRoom::Taken::Wait;
    asked_ = ask;
    throw Refusal(503, "The service is busy. Try again shortly.");
  }

 private:
  AnswerRoom& room_;
  AnswerRoom::Answer& answer_;
  std::size_t credit_;
  const SteadyClock::time_point giveUpAt_;
  const std::function<bool()>& mayWait_;
  std::size_t pending_ = 0;
  std::size_t held_ = 0;
  std::size_t asked_ = 0;
  bool refused_ = false;
  bool wanted_ = false;
};

Session::Session(SessionPolicy policy, const FrontendOptions& options, const SequenceChecker& onLoop, Socket socket,
                 const NetAddress& peer)
    : policy_(policy),
      options_(options),
      onLoop_(onLoop),
      stream_(std::move(socket)),
      buffer_(kMaxHeaderBytes),
      timer_(stream_.get_executor()),
      peerAddress_(peer) {}

Session::~Session() { policy_.lifeCycle.delist(*this); }

void Session::start(Admission::ConnectionGrant connection) {
  if (!open(std::move(connection))) return;
  awaitRequest();
}

void Session::startBusy(Admission::ConnectionGrant connection) {
  if (!open(std::move(connection))) return;
  // Every connection is serving a request: one of them is answered within the keep-alive bound
  // of its client, most likely.
  give(busyReply("The service is busy. Try again shortly.", std::chrono::seconds(options_.keepAliveSeconds)),
       After::Linger);
}

void Session::closeSoon() {
  net::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
}

void Session::closeOnStop() {
  net::post(stream_.get_executor(), [self = shared_from_this()] {
    if (self->state_ == State::Serving) return;
    if (self->state_ != State::Writing) return self->close();
    self->timer_.expires_at(std::max(self->policy_.lifeCycle.graceEnds(), SteadyClock::now() + kLateAnswerGrace));
    self->timer_.async_wait([self](beast::error_code error) {
      if (!error) self->close();
    });
  });
}

void Session::close() {
  onLoop_.check("Session::close");
  if (state_ == State::Closed) return;
  enter(State::Closed);
  answer_.reset();
  body_.reset();
  connection_.reset();
  timer_.cancel();
  beast::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
  stream_.socket().close(ignored);
}

// False when the service is stopping and the connection is dropped at once.
bool Session::open(Admission::ConnectionGrant connection) {
  if (!policy_.lifeCycle.enlist(*this)) return false;
  connection_ = std::move(connection);
  beast::error_code error;
  stream_.socket().set_option(tcp::no_delay(true), error);
  return true;
}

void Session::enter(State state) {
  state_ = state;
  since_ = SteadyClock::now();
}

// Whether the client has closed its side or reset the connection.
bool Session::peerGone() {
  char byte = 0;
  ssize_t n = ::recv(stream_.socket().native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// Waiting for the next request costs a socket and a timer; a kept-alive connection idle past
// the bound is closed. A timer that has already run out cannot be cancelled: its handler may
// still be queued when the request arrives, so it closes only a connection still waiting.
// Closing one whose request is under way would drop an answer after the work was done, and a
// client that resends on a fresh connection would have a write carried out twice.
void Session::awaitRequest() {
  onLoop_.check("Session::awaitRequest");
  if (buffer_.size() > 0) return readHeader();
  enter(State::Idle);
  timer_.expires_after(std::chrono::seconds(options_.keepAliveSeconds));
  timer_.async_wait([self = shared_from_this()](beast::error_code error) {
    if (!error && self->state_ == State::Idle) self->close();
  });
  stream_.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code error) {
    if (self->state_ != State::Idle) return;
    self->timer_.cancel();
    if (error) return self->close();
    self->readHeader();
  });
  policy_.hooks.awaiting();
}

// One deadline covers the headers and the body together, however the client paces its bytes.
void Session::readHeader() {
  enter(State::Reading);
  request_ = {};
  query_.clear();
  match_ = {};
  skipped_ = 0;
  tokenLookedUp_ = false;
  start_ = SteadyClock::now();
  parser_.emplace();
  parser_->header_limit(kMaxHeaderBytes);
  parser_->body_limit(kMaxBodyBytes);
  deadline_ = SteadyClock::now() + std::chrono::seconds(options_.requestSeconds);
  stream_.expires_at(deadline_);
  skipEmptyLines();
}

// Empty lines before a request line are left over from a client's previous request: dropped,
// within the header's bound.
void Session::skipEmptyLines() {
  for (;;) {
    std::string_view pending(static_cast<const char*>(buffer_.data().data()), buffer_.size());
    if (pending.substr(0, 2) == "\r\n") {
      buffer_.consume(2);
      skipped_ += 2;
      continue;
    }
    if (skipped_ > kMaxHeaderBytes) return refuse(400);
    if (!pending.empty() && pending != "\r") break;
    std::size_t room = std::min<std::size_t>(4096, buffer_.max_size() - buffer_.size());
    stream_.async_read_some(buffer_.prepare(room),
                            [self = shared_from_this()](beast::error_code error, std::size_t size) {
                              self->buffer_.commit(size);
                              if (error) return self->refuseUnread(error);
                              self->skipEmptyLines();
                            });
    return;
  }
  http::async_read_header(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code error, std::size_t) { self->onHeader(error); });
}

void Session::onHeader(beast::error_code error) {
  onLoop_.check("Session::onHeader");
  if (error) return refuseUnread(error);
  start_ = SteadyClock::now();
  const auto& header = parser_->get();
  std::string target(header.target());
  auto queryStart = target.find('?');
  std::string path = target.substr(0, queryStart);
  query_ = queryStart == std::string::npos ? "" : target.substr(queryStart + 1);
  request_ = ApiRequest{std::string(header.method_string()),
                        path,
                        decodeQuery(query_),
                        std::nullopt,
                        {},
                        clientOf(header, peerAddress_, options_.trustedProxy)};
  if (auto it = header.find(http::field::authorization); it != header.end())
    request_.authorization = std::string(it->value());
  if (int status = framingRefusal(header)) return refuse(status);

  const std::string& base = options_.basePath;
  bool underBase = path.compare(0, base.size(), base) == 0 && path.size() > base.size() && path[base.size()] == '/';
  if (!underBase) return answerAtOnce(notFound());
  request_.path.erase(0, base.size());
  match_ = HouseholdApi::resolve(request_.method, request_.path);
  // The test hooks may answer any request from its whole, so with them the body is always read.
  if (policy_.hooks.intercepts()) return readBody();
  if (match_.refusal) return answerAtOnce(*match_.refusal);
  if (parser_->is_done()) return serve();
  auto length = parser_->content_length();
  bool small = length && (*length <= kUnscreenedBodyBytes || *length <= buffer_.size());
  if (!match_.needsMember() || small) return readBody();
  handOff([self = shared_from_this()]() -> Outcome {
    std::optional<Reply> reply = self->policy_.api.screen(self->request_, self->match_);
    if (!reply) return {Outcome::ReadBody, std::nullopt};
    return {Outcome::Answer, std::move(reply)};
  });
}

// The route decided before the body was read: the answer goes out and the connection closes
// if the unread body still stands between it and the next request.
void Session::answerAtOnce(Reply reply) { give(std::move(reply), afterAnswer()); }

Session::After Session::afterAnswer() const {
  if (!parser_->is_done()) return After::Linger;
  return parser_->get().keep_alive() ? After::KeepOpen : After::Close;
}

// A body is read only with room for it among the bodies being read: a chunked one is counted
// at the most it may grow to. A member's body takes a share of its network apart from anonymous
// ones; a token the service does not know yet counts as none, and is looked up, once, before its
// request is refused for the anonymous share's room.
void Session::readBody() {
  if (!parser_->is_done() && !body_) {
    const std::size_t bytes = parser_->content_length().value_or(kMaxBodyBytes);
    const NetworkKey source = clientNetworkKey();
    const Admission::Standing standing = policy_.pools.standingOf(request_);
    auto grant = policy_.pools.admitBody(bytes, source, standing, deadline_);
    if (!grant && standing == Admission::Standing::Anonymous && request_.authorization && !tokenLookedUp_)
      return lookUpToken();
    if (!grant) {
      return answerAtOnce(
          busyReply("The service is busy. Try again shortly.", policy_.pools.bodyRetryAfter(bytes, source, standing)));
    }
    body_ = std::move(*grant);
  }
  stream_.expires_at(deadline_);  // the header's deadline, not a fresh one
  auto expect = parser_->get().find(http::field::expect);
  if (expect == parser_->get().end() || !beast::iequals(expect->value(), "100-continue")) return readRest();
  // The client waits for this before it sends the body.
  static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
  net::async_write(stream_, net::buffer(kContinue), [self = shared_from_this()](beast::error_code error, std::size_t) {
    if (error) return self->close();
    self->readRest();
  });
}

// A request's turn looks its token up (in the token's own turn, as any request's); whatever it
// finds, the body is then asked room for again.
void Session::lookUpToken() {
  tokenLookedUp_ = true;
  handOff([]() -> Outcome { return {Outcome::ReadBody, std::nullopt}; }, true);
}

void Session::readRest() {
  http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
    if (error) return self->refuseUnread(error);
    self->serve();
  });
}

// Each hash takes a slot for a good part of a second: a sign-in whose client has gone is not
// checked at all. The bounds and the limits come first, on a serving thread in the address's
// turn, so that nothing they refuse ever takes a place among the hashes. A request whose turn
// comes once the service is stopping is not started.
void Session::serve() {
  request_.body = std::move(parser_->get().body());
  if (match_.hashesPassword() && peerGone()) return close();
  handOff(
      [self = shared_from_this()]() -> Outcome {
        if (self->policy_.lifeCycle.stopping()) return {Outcome::Answer, stoppingReply()};
        if (!self->match_.hashesPassword()) return self->answer();
        auto check =
            std::make_shared<PasswordCheck>(self->policy_.api.admitPasswordCheck(self->request_, self->match_));
        if (check->answer) return {Outcome::Answer, std::move(check->answer)};
        return {Outcome::Hash, std::nullopt, std::move(check)};
      },
      true);
}

// On the loop, for a check the limits let through: it waits for a hash in its lane and its
// source's turn, or, when the lane or the source's share of it is full, is told to come back and
// given back uncounted. Served under the count of the hand-off that admitted it.
void Session::queueHash(std::shared_ptr<PasswordCheck> check) {
  onLoop_.check("Session::queueHash");
  auto lane = check->knownSource ? SignInQueue::Lane::Known : SignInQueue::Lane::Others;
  auto hash = [self = shared_from_this(), check](bool clientThere) {
    self->complete([&]() -> Outcome {
      if (self->policy_.lifeCycle.stopping() || !clientThere) self->policy_.api.dropPasswordCheck(*check);
      if (self->policy_.lifeCycle.stopping()) return {Outcome::Answer, stoppingReply()};
      if (!clientThere) return {Outcome::Drop, std::nullopt};
      if (auto reply = self->intercepted()) return {Outcome::Answer, std::move(reply)};
      return {Outcome::Answer, self->policy_.api.finishPasswordCheck(self->request_, self->match_, *check)};
    });
  };
  std::optional<SignInQueue::Ticket> ticket;
  if (!policy_.lifeCycle.stopping()) ticket = policy_.pools.pushSignIn(lane, check->source, std::move(hash));
  if (!ticket) {
    policy_.api.dropPasswordCheck(*check);
    return give(policy_.lifeCycle.stopping()
                    ? stoppingReply()
                    : busyReply("Too many sign-ins at once. Try again shortly.", policy_.pools.signInRetryAfter(lane)),
                afterAnswer());
  }
  // Its answer comes back through this loop, after this returns, so the watch is set before the
  // turn's outcome can cancel it however soon a hashing thread takes it.
  watchWhileQueued(*ticket);
  policy_.pools.hashNext();
}

// While a sign-in waits for its turn, a client that hangs up takes it out of the queue at once,
// so that abandoned sign-ins never keep a live one out and hold nothing while they wait: its
// work runs here, without a hash (giving back its check and closing the connection).
void Session::watchWhileQueued(SignInQueue::Ticket ticket) {
  stream_.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this(), ticket](beast::error_code error) {
    if (error || self->state_ != State::Serving) return;
    if (!self->peerGone()) return;
    if (auto work = self->policy_.pools.abandonSignIn(ticket)) (*work)(false);
  });
}

// On a serving thread: the test hooks' answer, else the route's.
Session::Outcome Session::answer() {
  std::optional<Reply> reply = intercepted();
  if (!reply) reply = policy_.api.handle(request_, match_);
  return {Outcome::Answer, std::move(reply)};
}

std::optional<Reply> Session::intercepted() { return policy_.hooks.intercept(request_); }

// Runs `work` on a serving thread (in the turn its request takes, with `shared`) and carries its
// outcome back to the loop. Nothing thrown there escapes: a failure, turning the answer into
// text included, is answered with a 500.
template <class Work>
void Session::handOff(Work work, bool shared) {
  // A request read only after the stop has seen the last answer made is closed unanswered, as
  // one not read at all.
  if (!policy_.lifeCycle.beginServing()) return close();
  flight_ = Flight(policy_.lifeCycle);
  enter(State::Serving);
  stream_.expires_never();
  auto serve = [self = shared_from_this(), work = std::move(work)]() mutable { self->complete(work); };
  if (!shared) return policy_.serving.serve(std::move(serve));
  policy_.serving.serveInTurn(request_, std::move(serve));
}

// The client's source: the address its request names, or, before a request, the peer's.
NetworkKey Session::clientNetworkKey() const {
  return NetworkKey::of(request_.peerAddress.empty() ? peerAddress_ : request_.peerAddress);
}

// On a serving thread: the answer is made, turned into text and counted among the answers the
// service holds from its first row read, before it goes to the loop. It waits for room as it is
// made; only a read stopped because the log waits for it to end waits here, after its read, and
// is made again, within the one bound on how long an answer waits for room.
template <class Work>
void Session::complete(Work&& work) {
  Outcome outcome;
  std::shared_ptr<std::string> body;
  AnswerRoom& room = policy_.pools.answerRoom();
  AnswerRoom::Answer answer = room.begin(policy_.pools.holderOf(clientNetworkKey(), request_), this);
  const auto giveUpAt = SteadyClock::now() + kMakingWait;
  const std::function<bool()> mayWait = [this] { return policy_.api.mayWaitInRead(); };
  std::size_t credit = 0;
  for (;;) {
    Making making(room, answer, credit, giveUpAt, mayWait);
    try {
      AnswerMemory::Scope metered(making);
      outcome = work();
      if (outcome.reply) body = takeBodyText(*outcome.reply);
    } catch (const Refusal& refusal) {
      // A refusal the routes did not answer themselves (the test hooks', or the room's).
      outcome = {Outcome::Answer, refusalReply(refusal)};
      body = takeBodyText(*outcome.reply);
    } catch (const std::exception& error) {
      policy_.api.reportFault(std::string("an answer could not be made: ") + error.what());
      outcome = {Outcome::Answer, serverFault()};
      body = takeBodyText(*outcome.reply);
    }
    if (!making.refused() || !outcome.reply || outcome.reply->status != 503) break;
    if (making.wanted() && policy_.api.mayMakeAgain(request_, match_)) {
      room.remake(answer);
      credit = making.needed();
      if (room.await(answer, credit, giveUpAt) == AnswerRoom::Taken::Granted) {
        body.reset();
        continue;
      }
    }
    outcome.reply->headers.emplace_back("Retry-After", std::to_string(room.retryAfter().count()));
    break;
  }
  room.made(answer, body ? body->size() : 0);
  auto made = std::make_shared<AnswerRoom::Answer>(std::move(answer));
  net::post(stream_.get_executor(), [self = shared_from_this(), outcome = std::move(outcome), body, made]() mutable {
    self->carryBack(std::move(outcome), std::move(body), *made);
  });
}

// On the loop: what a serving thread made of the request is acted on.
void Session::carryBack(Outcome outcome, std::shared_ptr<std::string> body, AnswerRoom::Answer& made) {
  onLoop_.check("Session::carryBack");
  beast::error_code ignored;
  stream_.socket().cancel(ignored);  // a sign-in's watch for its client leaving
  if (outcome.kind != Outcome::ReadBody) dropBody();
  switch (outcome.kind) {
    case Outcome::ReadBody:
      flight_.reset();
      enter(State::Reading);
      return readBody();
    case Outcome::Hash:
      return queueHash(std::move(outcome.check));
    case Outcome::Drop:
      flight_.reset();
      return close();
    case Outcome::Answer:
      return give(std::move(*outcome.reply), afterAnswer(), std::move(made), std::move(body));
  }
}

// The request is answered: its body is no longer held.
void Session::dropBody() {
  std::string().swap(request_.body);
  body_.reset();
}

void Session::refuseUnread(beast::error_code error) {
  int status = 0;
  if (error == http::error::body_limit) {
    status = 413;
  } else if (error == http::error::header_limit) {
    status = 431;
  } else if (error != beast::error::timeout && error != http::error::end_of_stream && error != net::error::eof &&
             error != net::error::operation_aborted && error != net::error::connection_reset &&
             error != http::error::partial_message) {
    status = 400;  // a chunk's line or a trailer past the buffer's bound among them
  }
  if (status == 0) return close();
  refuse(status);
}

// The request cannot be read on: it is answered, what follows is never taken for a request,
// and the connection closes.
void Session::refuse(int status) { give(refusalReply(Refusal(status, textForStatus(status))), After::Linger); }

std::shared_ptr<Session::Response> Session::response(Reply& reply, std::shared_ptr<std::string> body, After after) {
  if (!body) body = takeBodyText(reply);
  auto response = std::make_shared<Response>();
  response->version(11);
  response->result(static_cast<unsigned>(reply.status));
  for (const auto& [name, value] : reply.headers) response->set(name, value);
  if (body) {
    response->set(http::field::content_type, "application/json");
    response->body() = std::move(*body);
  }
  if (reply.status != 204) response->content_length(response->body().size());
  // A HEAD answer tells the length of the body it leaves out.
  if (request_.method == "HEAD") response->body().clear();
  response->keep_alive(after == After::KeepOpen);
  return response;
}

// Every answer goes out through here, on the loop: told to the observer and counted in flight
// once (a request handed to a serving thread is counted from then), then written. `made`: the
// answer's room, counted where it was made; an answer decided on the loop takes its own. `body`:
// the reply's text, when a serving thread has already written it.
void Session::give(Reply reply, After after, AnswerRoom::Answer made, std::shared_ptr<std::string> body) {
  onLoop_.check("Session::give");
  policy_.hooks.observe(request_, query_, reply.status, reply.route, start_);
  if (!flight_) {
    policy_.lifeCycle.begin();
    flight_ = Flight(policy_.lifeCycle);
  }
  std::shared_ptr<Response> message;
  try {
    message = response(reply, std::move(body), after);
  } catch (const std::exception& error) {
    policy_.api.reportFault(std::string("an answer could not be written: ") + error.what());
    Reply fault = serverFault();
    after = After::Close;
    message = response(fault, nullptr, after);
  }
  enter(State::Writing);
  AnswerRoom& room = policy_.pools.answerRoom();
  answer_ = made ? std::move(made) : room.begin(policy_.pools.holderOf(clientNetworkKey(), request_), this);
  room.made(answer_, message->body().size());
  room.goingOut(answer_);
  policy_.pools.makeRoom();
  stream_.expires_after(std::chrono::seconds(options_.writeSeconds));
  if (policy_.lifeCycle.stopping()) closeOnStop();
  writeSome(std::move(message), after);
}

// The answer goes out a piece at a time, as the client takes it, so that the room sees which
// answers are being read.
void Session::writeSome(std::shared_ptr<Response> message, After after, std::shared_ptr<Serializer> serializer) {
  if (!serializer) serializer = std::make_shared<Serializer>(*message);
  http::async_write_some(
      stream_, *serializer,
      [self = shared_from_this(), message, serializer, after](beast::error_code error, std::size_t size) mutable {
        if (!error && !serializer->is_done()) {
          if (size > 0) self->policy_.pools.answerRoom().read(self->answer_);
          return self->writeSome(std::move(message), after, std::move(serializer));
        }
        self->flight_.reset();
        if (self->state_ == State::Closed) return;
        self->answer_.reset();
        if (error) return self->close();
        if (after == After::Linger) return self->lingerAndClose();
        if (after == After::Close || self->policy_.lifeCycle.stopping()) return self->close();
        self->awaitRequest();
      });
}

// The client may still be sending the body that was refused: closing with unread bytes would
// reset the connection, and a client that sends its whole body before it reads would never
// see the answer. So the sending side closes first and what still arrives is read and
// dropped, within a bound of time and bytes, before the close.
void Session::lingerAndClose() {
  enter(State::Lingering);
  dropBody();
  beast::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  stream_.expires_after(kLingerTime);
  drain();
}

void Session::drain() {
  if (!drainBuffer_) drainBuffer_ = std::make_unique<std::array<char, 16 * 1024>>();
  stream_.async_read_some(net::buffer(*drainBuffer_),
                          [self = shared_from_this()](beast::error_code error, std::size_t size) {
                            self->drained_ += size;
                            if (error || self->drained_ > kLingerBytes) return self->close();
                            self->drain();
                          });
}

}  // namespace pelmora::server
