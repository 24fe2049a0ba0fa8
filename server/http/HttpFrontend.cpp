#include "server/http/HttpFrontend.h"

#include "server/api/AnswerMemory.h"
#include "server/api/Call.h"
#include "server/api/GuessSource.h"
#include "server/http/Admission.h"
#include "server/http/AnswerRoom.h"
#include "server/http/ClientAddress.h"
#include "server/http/FairShares.h"
#include "server/http/HouseholdKeys.h"
#include "server/http/Party.h"
#include "server/http/RequestFraming.h"
#include "server/http/SequenceChecker.h"
#include "server/http/SignInQueue.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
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
// How long answers still going out may take once the service stops, counted from the stop; an
// answer finished after that gets a moment of its own.
constexpr std::chrono::seconds kStopWriteGrace{2};
constexpr std::chrono::milliseconds kLateAnswerGrace{250};
// How long and how much of a refused body is read and dropped before the connection closes.
constexpr std::chrono::seconds kLingerTime{5};
constexpr std::size_t kLingerBytes = 8 << 20;
// A body this small is read before the token is checked: holding it costs nothing, and checking
// first would cost every write a second trip to a serving thread.
constexpr std::size_t kUnscreenedBodyBytes = Admission::Limits{}.smallBodyBytes;
// Sign-ins waiting for a hashing slot in each lane, per slot; past them a sign-in is told to come
// back. One source may hold a quarter of a lane's places.
constexpr int kQueuedHashesPerSlot = 8;
constexpr std::chrono::minutes kNoticeInterval{1};
// Answers, from the moment one is begun until its client has read it, hold at most this much; an
// answer being made waits at most this long for room while its own holder's answers are read.
constexpr std::size_t kAnswerBytes = std::size_t{64} << 20;
constexpr std::chrono::seconds kMakingWait{10};

// A 503 that tells the client when to come back: the service is full now, not failing. Each pool
// says when what refused the client is sure (or, for the hashes, expected) to have room.
Reply busyReply(const char* text, std::chrono::seconds retryAfter) {
  Reply reply = refusalReply(Refusal(503, text));
  reply.headers.emplace_back("Retry-After", std::to_string(std::max<long long>(1, retryAfter.count())));
  return reply;
}

// A stopping service answers nothing more; a client that comes back finds it started again, or not.
constexpr std::chrono::seconds kStoppingRetry{5};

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

// An endpoint's address in the one binary form, IPv4 over IPv6 as IPv4.
NetAddress addressOf(const net::ip::address& address) {
  if (address.is_v4()) return NetAddress::v4(address.to_v4().to_uint());
  return NetAddress::v6(address.to_v6().to_bytes());
}

// The descriptors connections may take: the soft limit less what the database connections, the
// logs and the loop itself need, so that neither accepting nor opening a file ever runs out.
std::size_t connectionCap(int threads, int hashes) {
  rlimit limit{};
  rlim_t soft = getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
  if (soft == RLIM_INFINITY || soft > (1u << 20)) soft = 1u << 20;
  rlim_t reserve = 64 + 4 * static_cast<rlim_t>(threads + hashes);
  return soft > reserve + 16 ? static_cast<std::size_t>(soft - reserve) : 16;
}

// Counts what happens often under attack and tells of it at most once per interval.
struct Notice {
  SteadyClock::time_point lastTold{};
  bool told = false;
  int count = 0;

  // The count since the last telling, or 0 when it is not time to tell.
  int note() {
    ++count;
    auto now = SteadyClock::now();
    if (told && now - lastTold < kNoticeInterval) return 0;
    told = true;
    lastTold = now;
    return std::exchange(count, 0);
  }
};

HttpFrontend::Options normalized(HttpFrontend::Options options) {
  std::string& base = options.basePath;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Built by appending rather than by insert(0, "/"): g++ 12 at -O2 warns of overlapping copies
  // (-Wrestrict) inside that insert, a false positive that would fail a build with -Werror.
  if (!base.empty() && base.front() != '/') base = std::string(1, '/') + base;
  options.keepAliveSeconds = std::max(1, options.keepAliveSeconds);
  options.requestSeconds = std::max(1, options.requestSeconds);
  options.writeSeconds = std::max(1, options.writeSeconds);
  options.stalledAnswerMs = std::max(1, options.stalledAnswerMs);
  options.threads = std::max(1, options.threads);
  if (!options.notice) {
    options.notice = [](const std::string& text) { std::fprintf(stderr, "pelmora-server: %s\n", text.c_str()); };
  }
  return options;
}

// The serving threads one household may take at once; the rest of its requests wait for them.
std::size_t threadsPerHousehold(int threads) { return static_cast<std::size_t>(std::max(2, threads / 4)); }

Admission::Limits admissionLimits(int threads, int hashes) {
  Admission::Limits limits;
  limits.connections = connectionCap(threads, hashes);
  return limits;
}

SignInQueue::Limits signInLimits(int hashes) {
  SignInQueue::Limits limits;
  limits.perLane = static_cast<std::size_t>(kQueuedHashesPerSlot * std::max(1, hashes));
  limits.perSource = std::max<std::size_t>(1, limits.perLane / 4);
  limits.hashers = static_cast<std::size_t>(std::max(1, hashes));
  return limits;
}

// The source a connection's peer is: what its share of the connections is counted under, or
// nothing for the trusted proxy, which every client behind it reaches the service through.
std::optional<GuessSource> connectionSource(const NetAddress& peer, const std::optional<TrustedProxy>& proxy) {
  if (proxy && proxy->address == peer) return std::nullopt;
  return GuessSource::of(peer);
}

}  // namespace

// Connections live on an event loop of one thread: reading a request and writing its answer
// never holds a serving thread, however slow the client. Only a whole request goes to the
// serving threads (password routes to threads of their own, as many as may hash at once), and
// its answer comes back to the loop to be written. The loop has one thread, so the sessions'
// handlers never run at once and need no strand; only the loop touches a socket.
struct HttpFrontend::Impl {
  class Session;

  HouseholdApi& api;
  Options options;
  // Declared before the loop: sessions it still holds when it is destroyed give back here.
  Admission admission;
  FairShares shares;
  SignInQueue signIns;
  HouseholdKeys households;
  AnswerRoom room;
  std::mutex mutex;
  std::condition_variable answered;
  int inFlight = 0;           // answers being made or written
  bool servingEnded = false;  // a stop has seen the last answer made: no work goes to the threads
  std::atomic<bool> stopping = false;
  SteadyClock::time_point graceEnds;  // written before `stopping` is set, read after
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions;

  // Used on the loop only; `onLoop` checks that what says so runs there (in the checking builds).
  Notice connectionsShed;
  Notice answersShed;
  SequenceChecker onLoop;

  net::io_context io{1};
  // The loop must outlive every request on a serving thread: once the listener has closed, a
  // request being served leaves the loop nothing to wait on, and a loop that returned would
  // never write its answer, so stop() would wait for it forever.
  net::executor_work_guard<net::io_context::executor_type> keepLooping = net::make_work_guard(io);
  tcp::acceptor acceptor{io};
  net::steady_timer acceptRetry{io};
  std::unique_ptr<net::thread_pool> serving;
  std::unique_ptr<net::thread_pool> hashing;
  std::thread loop;
  int port = -1;
  bool stopped = false;

  Impl(HouseholdApi& api, Options given)
      : api(api),
        options(normalized(std::move(given))),
        admission(admissionLimits(options.threads, api.concurrentHashes())),
        shares(threadsPerHousehold(options.threads)),
        signIns(signInLimits(api.concurrentHashes())),
        room(kAnswerBytes,
             {.makingWait = kMakingWait,
              .stall = std::chrono::milliseconds(options.stalledAnswerMs),
              .writeLimit = std::chrono::seconds(options.writeSeconds)},
             [this](const void* connection) { dropAnswer(connection); }) {}

  void accept();
  void run();
  // Closes the connection that has waited longest among those `pick` chooses. False when there
  // is none.
  template <class Pick>
  bool shedOldest(Pick pick);
  // While the answers hold more than their bound, drops the unread ones of whoever holds the most.
  void makeRoom();
  // Closes, from any thread, the connection an answer goes out on.
  void dropAnswer(const void* connection);
  void observe(const ApiRequest& request, const std::string& query, int status, std::string_view route,
               SteadyClock::time_point start);
  void begin() {
    std::lock_guard lock(mutex);
    ++inFlight;
  }
  // As begin(), for work that needs a serving thread: false once a stop has seen the last answer
  // made, after which the serving threads are gone and work handed to them would never run.
  bool beginServing() {
    std::lock_guard lock(mutex);
    if (servingEnded) return false;
    ++inFlight;
    return true;
  }
  void finished() {
    std::lock_guard lock(mutex);
    --inFlight;
    answered.notify_all();
  }
};

class HttpFrontend::Impl::Session final : public std::enable_shared_from_this<Session> {
 public:
  enum class State {
    Idle,       // waiting for the next request (the first included)
    Reading,    // a request's headers or body are arriving
    Serving,    // the request is on a serving thread; the loop only watches for the client leaving
    Writing,    // its answer is going out
    Lingering,  // the answer is out and what the client still sends is dropped before the close
    Closed,
  };

  Session(Impl& impl, tcp::socket socket, const NetAddress& peer)
      : impl_(impl),
        stream_(std::move(socket)),
        buffer_(kMaxHeaderBytes),
        timer_(stream_.get_executor()),
        peerAddress_(peer) {}

  ~Session() {
    std::lock_guard lock(impl_.mutex);
    impl_.sessions.erase(this);
  }

  void start(Admission::ConnectionGrant connection) {
    if (!open(std::move(connection))) return;
    awaitRequest();
  }

  // The service has no room for the connection: it is told so and closed.
  void startBusy(Admission::ConnectionGrant connection) {
    if (!open(std::move(connection))) return;
    // Every connection is serving a request: one of them is answered within the keep-alive bound
    // of its client, most likely.
    write(busyReply("The service is busy. Try again shortly.", std::chrono::seconds(impl_.options.keepAliveSeconds)),
          AnswerRoom::Answer(), false, After::Linger);
  }

  State state() const { return state_; }
  // The source the connection's share is counted under (nothing for the trusted proxy).
  const std::optional<GuessSource>& connectionSource() const { return connection_.source(); }
  SteadyClock::time_point since() const { return since_; }

  // Closes the connection from any thread, on the loop.
  void closeSoon() {
    net::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
  }

  // Called from any thread when the server stops: a connection without a request being served
  // closes now; an answer being written gets until the stop's grace ends, then its connection
  // closes too.
  void closeOnStop() {
    net::post(stream_.get_executor(), [self = shared_from_this()] {
      if (self->state_ == State::Serving) return;
      if (self->state_ != State::Writing) return self->close();
      self->timer_.expires_at(std::max(self->impl_.graceEnds, SteadyClock::now() + kLateAnswerGrace));
      self->timer_.async_wait([self](beast::error_code error) {
        if (!error) self->close();
      });
    });
  }

  void close() {
    impl_.onLoop.check("Session::close");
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

 private:
  enum class After { KeepOpen, Close, Linger };

  // False when the service is stopping and the connection is dropped at once.
  bool open(Admission::ConnectionGrant connection) {
    {
      std::lock_guard lock(impl_.mutex);
      if (impl_.stopping) return false;
      impl_.sessions.emplace(this, weak_from_this());
    }
    connection_ = std::move(connection);
    beast::error_code error;
    stream_.socket().set_option(tcp::no_delay(true), error);
    return true;
  }

  void enter(State state) {
    state_ = state;
    since_ = SteadyClock::now();
  }

  // Whether the client has closed its side or reset the connection.
  bool peerGone() {
    char byte = 0;
    ssize_t n = ::recv(stream_.socket().native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
  }

  // Waiting for the next request costs a socket and a timer; a kept-alive connection idle past
  // the bound is closed. A timer that has already run out cannot be cancelled: its handler may
  // still be queued when the request arrives, so it closes only a connection still waiting.
  // Closing one whose request is under way would drop an answer after the work was done, and a
  // client that resends on a fresh connection would have a write carried out twice.
  void awaitRequest() {
    impl_.onLoop.check("Session::awaitRequest");
    if (buffer_.size() > 0) return readHeader();
    enter(State::Idle);
    timer_.expires_after(std::chrono::seconds(impl_.options.keepAliveSeconds));
    timer_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (!error && self->state_ == State::Idle) self->close();
    });
    stream_.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code error) {
      if (self->state_ != State::Idle) return;
      self->timer_.cancel();
      if (error) return self->close();
      self->readHeader();
    });
    if (impl_.options.awaiting) impl_.options.awaiting();
  }

  // One deadline covers the headers and the body together, however the client paces its bytes.
  void readHeader() {
    enter(State::Reading);
    request_ = {};
    query_.clear();
    match_ = {};
    skipped_ = 0;
    start_ = SteadyClock::now();
    parser_.emplace();
    parser_->header_limit(kMaxHeaderBytes);
    parser_->body_limit(HttpFrontend::kMaxBodyBytes);
    deadline_ = SteadyClock::now() + std::chrono::seconds(impl_.options.requestSeconds);
    stream_.expires_at(deadline_);
    skipEmptyLines();
  }

  // Empty lines before a request line are left over from a client's previous request: dropped,
  // within the header's bound.
  void skipEmptyLines() {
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
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->onHeader(error); });
  }

  void onHeader(beast::error_code error) {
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
                          clientOf(header, peerAddress_, impl_.options.trustedProxy)};
    if (auto it = header.find(http::field::authorization); it != header.end())
      request_.authorization = std::string(it->value());
    if (int status = framingRefusal(header)) return refuse(status);

    const std::string& base = impl_.options.basePath;
    bool underBase = path.compare(0, base.size(), base) == 0 && path.size() > base.size() && path[base.size()] == '/';
    if (!underBase) return answerAtOnce(notFound());
    request_.path.erase(0, base.size());
    match_ = HouseholdApi::resolve(request_.method, request_.path);
    // The test hooks may answer any request from its whole, so with them the body is always read.
    if (impl_.options.intercept) return readBody();
    if (match_.refusal) return answerAtOnce(*match_.refusal);
    if (parser_->is_done()) return serve();
    auto length = parser_->content_length();
    bool small = length && (*length <= kUnscreenedBodyBytes || *length <= buffer_.size());
    if (!match_.needsMember() || small) return readBody();
    handOff(*impl_.serving, [self = shared_from_this()]() -> Outcome {
      std::optional<Reply> reply = self->impl_.api.screen(self->request_, self->match_);
      if (!reply) return {Outcome::ReadBody, std::nullopt};
      return {Outcome::Answer, std::move(reply)};
    });
  }

  // The route decided before the body was read: the answer goes out and the connection closes
  // if the unread body still stands between it and the next request.
  void answerAtOnce(Reply reply) {
    impl_.observe(request_, query_, reply.status, reply.route, start_);
    write(std::move(reply), AnswerRoom::Answer(), false, afterAnswer());
  }

  After afterAnswer() const {
    if (!parser_->is_done()) return After::Linger;
    return parser_->get().keep_alive() ? After::KeepOpen : After::Close;
  }

  // A body is read only with room for it among the bodies being read: a chunked one is counted
  // at the most it may grow to.
  void readBody() {
    if (!parser_->is_done() && !body_) {
      const std::size_t bytes = parser_->content_length().value_or(HttpFrontend::kMaxBodyBytes);
      const GuessSource source = clientSource();
      auto grant = impl_.admission.body(bytes, source, deadline_);
      if (!grant) {
        return answerAtOnce(
            busyReply("The service is busy. Try again shortly.", impl_.admission.bodyRetryAfter(bytes, source)));
      }
      body_ = std::move(*grant);
    }
    stream_.expires_at(deadline_);  // the header's deadline, not a fresh one
    auto expect = parser_->get().find(http::field::expect);
    if (expect == parser_->get().end() || !beast::iequals(expect->value(), "100-continue")) return readRest();
    // The client waits for this before it sends the body.
    static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    net::async_write(stream_, net::buffer(kContinue),
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       if (error) return self->close();
                       self->readRest();
                     });
  }

  void readRest() {
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->refuseUnread(error);
      self->serve();
    });
  }

  // What a serving thread made of a request: an answer, a go-ahead to read the body (screening
  // found nothing to refuse), a password check to queue for its hash, or nothing at all for a
  // client that has gone.
  struct Outcome {
    enum Kind { Answer, ReadBody, Hash, Drop } kind = Answer;
    std::optional<Reply> reply = std::nullopt;
    std::shared_ptr<PasswordCheck> check = nullptr;
  };

  void serve() {
    request_.body = std::move(parser_->get().body());
    if (!match_.hashesPassword()) {
      return handOff(
          *impl_.serving,
          [self = shared_from_this()]() -> Outcome {
            if (self->impl_.stopping) return {Outcome::Answer, busyReply("The service is stopping.", kStoppingRetry)};
            return self->answer();
          },
          true);
    }
    // Each hash takes a slot for a good part of a second: a sign-in whose client has gone is not
    // checked at all. The bounds and the limits come first, on a serving thread in the address's
    // turn, so that nothing they refuse ever takes a place among the hashes.
    if (peerGone()) return close();
    handOff(
        *impl_.serving,
        [self = shared_from_this()]() -> Outcome {
          if (self->impl_.stopping) return {Outcome::Answer, busyReply("The service is stopping.", kStoppingRetry)};
          auto check =
              std::make_shared<PasswordCheck>(self->impl_.api.admitPasswordCheck(self->request_, self->match_));
          if (check->answer) return {Outcome::Answer, std::move(check->answer)};
          return {Outcome::Hash, std::nullopt, std::move(check)};
        },
        true);
  }

  // On the loop, for a check the limits let through: it waits for a hash in its lane and its
  // source's turn, or, when the lane or the source's share of it is full, is told to come back and
  // given back uncounted. Served under the count of the hand-off that admitted it.
  void queueHash(std::shared_ptr<PasswordCheck> check) {
    impl_.onLoop.check("Session::queueHash");
    auto lane = check->knownSource ? SignInQueue::Lane::Known : SignInQueue::Lane::Others;
    auto hash = [self = shared_from_this(), check](bool clientThere) {
      self->complete([&]() -> Outcome {
        if (self->impl_.stopping || !clientThere) self->impl_.api.dropPasswordCheck(*check);
        if (self->impl_.stopping) return {Outcome::Answer, busyReply("The service is stopping.", kStoppingRetry)};
        if (!clientThere) return {Outcome::Drop, std::nullopt};
        if (auto reply = self->intercepted()) return {Outcome::Answer, std::move(reply)};
        return {Outcome::Answer, self->impl_.api.finishPasswordCheck(self->request_, self->match_, *check)};
      });
    };
    std::optional<SignInQueue::Ticket> ticket;
    if (!impl_.stopping) ticket = impl_.signIns.push(lane, check->source, std::move(hash));
    if (!ticket) {
      impl_.api.dropPasswordCheck(*check);
      Reply busy = impl_.stopping
                       ? busyReply("The service is stopping.", kStoppingRetry)
                       : busyReply("Too many sign-ins at once. Try again shortly.", impl_.signIns.retryAfter(lane));
      impl_.observe(request_, query_, busy.status, "-", start_);
      return write(std::move(busy), AnswerRoom::Answer(), true, afterAnswer());
    }
    // Its answer comes back through this loop, after this returns, so the watch is set before the
    // turn's outcome can cancel it however soon a hashing thread takes it.
    watchWhileQueued(*ticket);
    net::post(*impl_.hashing, [&signIns = impl_.signIns] { signIns.runNext(); });
  }

  // While a sign-in waits for its turn, a client that hangs up takes it out of the queue at once,
  // so that abandoned sign-ins never keep a live one out and hold nothing while they wait: its
  // work runs here, without a hash (giving back its check and closing the connection).
  void watchWhileQueued(SignInQueue::Ticket ticket) {
    stream_.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this(), ticket](beast::error_code error) {
      if (error || self->state_ != State::Serving) return;
      if (!self->peerGone()) return;
      if (auto work = self->impl_.signIns.abandon(ticket)) (*work)(false);
    });
  }

  // On a serving thread: the test hooks' answer, else the route's.
  Outcome answer() {
    std::optional<Reply> reply = intercepted();
    if (!reply) reply = impl_.api.handle(request_, match_);
    return {Outcome::Answer, std::move(reply)};
  }

  std::optional<Reply> intercepted() {
    return impl_.options.intercept ? impl_.options.intercept(request_) : std::nullopt;
  }

  // Runs `work` on a serving thread (in its household's turn, with `shared`) and carries its
  // outcome back to the loop. Nothing thrown there escapes: a failure, turning the answer into
  // text included, is answered with a 500.
  template <class Work>
  void handOff(net::thread_pool& pool, Work work, bool shared = false) {
    // A request read only after the stop has seen the last answer made is closed unanswered, as
    // one not read at all.
    if (!impl_.beginServing()) return close();
    enter(State::Serving);
    stream_.expires_never();
    auto serve = [self = shared_from_this(), work = std::move(work)]() mutable { self->complete(work); };
    if (!shared) {
      net::post(pool, std::move(serve));
      return;
    }
    // A request without a token shares its source's turn (one machine is one source, however it
    // connects); one whose household is remembered, its household's.
    if (!request_.authorization)
      return inTurn(pool, Party::source(GuessSource::of(request_.peerAddress).household()), std::move(serve));
    if (auto household = impl_.households.remembered(*request_.authorization))
      return inTurn(pool, Party::household(*household), std::move(serve));
    // Otherwise the household is looked up first, in the token's turn, and the request then waits
    // for its household's: it is never served under the token, so a household whose entry has
    // run out cannot take its share twice while the look-ups are under way. A token that finds
    // no household is answered in the token's turn (a refusal, most likely).
    inTurn(pool, Party::token(*request_.authorization),
           [self = shared_from_this(), &pool, serve = std::move(serve)]() mutable {
             auto household = self->impl_.households.find(*self->request_.authorization,
                                                          [&] { return self->impl_.api.householdOf(self->request_); });
             if (!household) return serve();
             self->inTurn(pool, Party::household(*household), std::move(serve));
           });
  }

  // Keeps `task` in `key`'s turn among the shares and owes the pool the thread that runs it.
  template <class Task>
  void inTurn(net::thread_pool& pool, const Party& key, Task task) {
    impl_.shares.submit(key, std::move(task));
    net::post(pool, [&shares = impl_.shares] { shares.runNext(); });
  }

  // The client's source: the address its request names, or, before a request, the peer's.
  GuessSource clientSource() const {
    return GuessSource::of(request_.peerAddress.empty() ? peerAddress_ : request_.peerAddress);
  }

  // Whose answer this is, among the answers the service holds: the client's network, and within it
  // its household, or its token while the household is not known, or nobody's without a token.
  AnswerRoom::Holder holder() const {
    const GuessSource source = clientSource().household();
    if (!request_.authorization) return {source, Party()};
    if (auto household = impl_.households.remembered(*request_.authorization))
      return {source, Party::household(*household)};
    return {source, Party::token(*request_.authorization)};
  }

  // The memory an answer takes while a serving thread makes it, counted among the answers the
  // service holds a step at a time, so that a short answer never waits on the room's lock: past
  // their bound it is refused with 503 rather than made. A step not yet taken is counted once the
  // answer is made. It is made inside a database read (or write), so it never waits for room
  // there: a read held while waiting would keep the log from being cut back. It is stopped instead,
  // and `wanted()` says that room may come by waiting, which complete() does once the read is over.
  // `credit`: room already taken for it by such a wait.
  class Making final : public AnswerMemory {
   public:
    static constexpr std::size_t kStep = 256 * 1024;

    Making(AnswerRoom& room, AnswerRoom::Answer& answer, std::size_t credit)
        : room_(room), answer_(answer), credit_(credit) {}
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
      AnswerRoom::Taken taken = room_.take(answer_, ask, false);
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
    std::size_t pending_ = 0;
    std::size_t held_ = 0;
    std::size_t asked_ = 0;
    bool refused_ = false;
    bool wanted_ = false;
  };

  // Whether a request may be made again after its making was stopped for room: one that only reads.
  bool mayMakeAgain() const {
    return (request_.method == "GET" || request_.method == "HEAD") && !match_.hashesPassword();
  }

  // On a serving thread: the answer is made, turned into text and counted among the answers the
  // service holds from its first row read, before it goes to the loop.
  // A read stopped for room waits for it here, after its read has ended, and is made again, within
  // the one bound on how long an answer waits for room.
  template <class Work>
  void complete(Work&& work) {
    Outcome outcome;
    std::shared_ptr<std::string> body;
    AnswerRoom::Answer answer = impl_.room.begin(holder(), this);
    const auto giveUpAt = SteadyClock::now() + kMakingWait;
    std::size_t credit = 0;
    for (;;) {
      Making making(impl_.room, answer, credit);
      try {
        AnswerMemory::Scope metered(making);
        outcome = work();
        if (outcome.reply) body = takeBodyText(*outcome.reply);
      } catch (const Refusal& refusal) {
        // A refusal the routes did not answer themselves (the test hooks', or the room's).
        outcome = {Outcome::Answer, refusalReply(refusal)};
        body = takeBodyText(*outcome.reply);
      } catch (const std::exception& error) {
        impl_.api.reportFault(std::string("an answer could not be made: ") + error.what());
        outcome = {Outcome::Answer, serverFault()};
        body = takeBodyText(*outcome.reply);
      }
      if (!making.refused() || !outcome.reply || outcome.reply->status != 503) break;
      if (making.wanted() && mayMakeAgain()) {
        impl_.room.remake(answer);
        credit = making.needed();
        if (impl_.room.await(answer, credit, giveUpAt)) {
          body.reset();
          continue;
        }
      }
      outcome.reply->headers.emplace_back("Retry-After", std::to_string(impl_.room.retryAfter().count()));
      break;
    }
    if (outcome.reply) impl_.observe(request_, query_, outcome.reply->status, outcome.reply->route, start_);
    impl_.room.made(answer, body ? body->size() : 0);
    auto made = std::make_shared<AnswerRoom::Answer>(std::move(answer));
    net::post(stream_.get_executor(), [self = shared_from_this(), outcome = std::move(outcome), body, made]() mutable {
      beast::error_code ignored;
      self->stream_.socket().cancel(ignored);  // a sign-in's watch for its client leaving
      if (outcome.kind != Outcome::ReadBody) self->dropBody();
      switch (outcome.kind) {
        case Outcome::ReadBody:
          self->impl_.finished();
          self->enter(State::Reading);
          return self->readBody();
        case Outcome::Hash:
          return self->queueHash(std::move(outcome.check));
        case Outcome::Drop:
          self->impl_.finished();
          return self->close();
        case Outcome::Answer:
          return self->write(std::move(*outcome.reply), std::move(*made), true, self->afterAnswer(), std::move(body));
      }
    });
  }

  // The request is answered: its body is no longer held.
  void dropBody() {
    std::string().swap(request_.body);
    body_.reset();
  }

  void refuseUnread(beast::error_code error) {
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
  void refuse(int status) {
    impl_.observe(request_, query_, status, "-", start_);
    write(refusalReply(Refusal(status, textForStatus(status))), AnswerRoom::Answer(), false, After::Linger);
  }

  std::shared_ptr<http::response<http::string_body>> response(Reply& reply, std::shared_ptr<std::string> body,
                                                              After after) {
    if (!body) body = takeBodyText(reply);
    auto response = std::make_shared<http::response<http::string_body>>();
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

  // `counted`: the answer was counted as in flight when its request went to a serving thread.
  // `made`: the answer's room, counted where it was made; an answer given on the loop takes its own.
  void write(Reply reply, AnswerRoom::Answer made, bool counted, After after,
             std::shared_ptr<std::string> body = nullptr) {
    impl_.onLoop.check("Session::write");
    if (!counted) impl_.begin();
    std::shared_ptr<http::response<http::string_body>> message;
    try {
      message = response(reply, std::move(body), after);
    } catch (const std::exception& error) {
      impl_.api.reportFault(std::string("an answer could not be written: ") + error.what());
      Reply fault = serverFault();
      after = After::Close;
      message = response(fault, nullptr, after);
    }
    enter(State::Writing);
    answer_ = made ? std::move(made) : impl_.room.begin(holder(), this);
    impl_.room.made(answer_, message->body().size());
    impl_.room.goingOut(answer_);
    impl_.makeRoom();
    stream_.expires_after(std::chrono::seconds(impl_.options.writeSeconds));
    if (impl_.stopping) closeOnStop();
    writeSome(std::move(message), after);
  }

  // The answer goes out a piece at a time, as the client takes it, so that the room sees which
  // answers are being read.
  void writeSome(std::shared_ptr<http::response<http::string_body>> message, After after,
                 std::shared_ptr<http::response_serializer<http::string_body>> serializer = nullptr) {
    if (!serializer) serializer = std::make_shared<http::response_serializer<http::string_body>>(*message);
    http::async_write_some(
        stream_, *serializer,
        [self = shared_from_this(), message, serializer, after](beast::error_code error, std::size_t size) mutable {
          if (!error && !serializer->is_done()) {
            if (size > 0) self->impl_.room.read(self->answer_);
            return self->writeSome(std::move(message), after, std::move(serializer));
          }
          self->impl_.finished();
          if (self->state_ == State::Closed) return;
          self->answer_.reset();
          if (error) return self->close();
          if (after == After::Linger) return self->lingerAndClose();
          if (after == After::Close || self->impl_.stopping) return self->close();
          self->awaitRequest();
        });
  }

  // The client may still be sending the body that was refused: closing with unread bytes would
  // reset the connection, and a client that sends its whole body before it reads would never
  // see the answer. So the sending side closes first and what still arrives is read and
  // dropped, within a bound of time and bytes, before the close.
  void lingerAndClose() {
    enter(State::Lingering);
    dropBody();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerTime);
    drain();
  }

  void drain() {
    if (!drainBuffer_) drainBuffer_ = std::make_unique<std::array<char, 16 * 1024>>();
    stream_.async_read_some(net::buffer(*drainBuffer_),
                            [self = shared_from_this()](beast::error_code error, std::size_t size) {
                              self->drained_ += size;
                              if (error || self->drained_ > kLingerBytes) return self->close();
                              self->drain();
                            });
  }

  Impl& impl_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  net::steady_timer timer_;  // the idle bound, or the grace of an answer going out at a stop
  std::optional<http::request_parser<http::string_body>> parser_;
  ApiRequest request_;
  RouteMatch match_;
  std::string query_;
  NetAddress peerAddress_;
  State state_ = State::Idle;
  SteadyClock::time_point since_ = SteadyClock::now();
  SteadyClock::time_point start_ = SteadyClock::now();
  SteadyClock::time_point deadline_;
  std::size_t skipped_ = 0;  // empty lines' bytes before the request line
  Admission::ConnectionGrant connection_;
  Admission::BodyGrant body_;  // the request's body while it is read and served
  AnswerRoom::Answer answer_;  // the answer's bytes while it is written
  std::unique_ptr<std::array<char, 16 * 1024>> drainBuffer_;
  std::size_t drained_ = 0;
};

template <class Pick>
bool HttpFrontend::Impl::shedOldest(Pick pick) {
  std::shared_ptr<Session> oldest;
  {
    std::lock_guard lock(mutex);
    for (auto& [session, weak] : sessions) {
      if (!pick(*session) || (oldest && oldest->since() <= session->since())) continue;
      if (auto strong = weak.lock()) oldest = std::move(strong);
    }
  }
  if (!oldest) return false;
  oldest->close();
  return true;
}

void HttpFrontend::Impl::makeRoom() {
  onLoop.check("makeRoom");
  while (auto connection = room.nextToDrop()) {
    std::shared_ptr<Session> session;
    {
      std::lock_guard lock(mutex);
      for (auto& [open, weak] : sessions) {
        if (open == *connection) session = weak.lock();
      }
    }
    if (session) session->close();
    if (int count = answersShed.note())
      options.notice("closed " + std::to_string(count) + " connection(s) whose unread answers held over " +
                     std::to_string(room.limitBytes() >> 20) + " MiB");
  }
}

void HttpFrontend::Impl::dropAnswer(const void* connection) {
  std::shared_ptr<Session> session;
  {
    std::lock_guard lock(mutex);
    for (auto& [open, weak] : sessions) {
      if (open == connection) session = weak.lock();
    }
  }
  if (session) session->closeSoon();
}

void HttpFrontend::Impl::accept() {
  acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
    onLoop.check("accept");
    if (error == net::error::operation_aborted) return;
    if (error) {
      // Out of file descriptors, most likely: try again shortly rather than spin.
      acceptRetry.expires_after(std::chrono::milliseconds(50));
      acceptRetry.async_wait([this](beast::error_code waitError) {
        if (!waitError) accept();
      });
      return;
    }
    beast::error_code peerError;
    auto endpoint = socket.remote_endpoint(peerError);
    const NetAddress peer = peerError ? NetAddress() : addressOf(endpoint.address());
    const std::optional<GuessSource> source = connectionSource(peer, options.trustedProxy);
    auto connection = admission.connection(source);
    if (!connection) {
      // The one that has waited longest without a request being served makes room: an idle or
      // slow client, most likely one of many; of the newcomer's own network when that holds its
      // share, so that one home's connections only ever make room for each other.
      using State = Session::State;
      const std::optional<GuessSource> network =
          source && admission.atShare(*source) ? std::optional(source->household()) : std::nullopt;
      if (shedOldest([&network](const Session& session) {
            if (session.state() == State::Serving || session.state() == State::Closed) return false;
            if (!network) return true;
            const auto& other = session.connectionSource();
            return other && other->household() == *network;
          }))
        connection = admission.connection(source);
      if (int count = connectionsShed.note())
        options.notice("at the cap of " + std::to_string(admission.limits().connections) + " connections: closed " +
                       std::to_string(count) + " idle or slow connection(s) to make room");
    }
    auto session = std::make_shared<Session>(*this, std::move(socket), peer);
    if (connection) {
      session->start(std::move(*connection));
    } else {
      session->startBusy(admission.connectionOverCap());
    }
    accept();
  });
}

// An exception out of a handler would end the loop's thread and the process with it: each is
// reported and the loop goes on.
void HttpFrontend::Impl::run() {
  for (;;) {
    try {
      io.run();
      return;
    } catch (const std::exception& error) {
      api.reportFault(std::string("the connection loop failed: ") + error.what());
    }
  }
}

void HttpFrontend::Impl::observe(const ApiRequest& request, const std::string& query, int status,
                                 std::string_view route, SteadyClock::time_point start) {
  if (!options.observe) return;
  double durationMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
  bool hadBearer = bearerToken(request).has_value();
  try {
    options.observe({request.method, request.path, query, hadBearer, status, route, durationMs});
  } catch (const std::exception& error) {
    api.reportFault(std::string("a request could not be logged: ") + error.what());
  }
}

HttpFrontend::HttpFrontend(HouseholdApi& api, Options options)
    : impl_(std::make_unique<Impl>(api, std::move(options))) {
  Impl& impl = *impl_;

  const std::string& address = impl.options.address;
  try {
    tcp::resolver resolver(impl.io);
    auto endpoints = resolver.resolve(address, std::to_string(impl.options.port),
                                      tcp::resolver::numeric_service | tcp::resolver::passive);
    tcp::endpoint endpoint = *endpoints.begin();
    impl.acceptor.open(endpoint.protocol());
    // SO_REUSEADDR only: SO_REUSEPORT would let a second server share the port and split the
    // requests between two unrelated states; a busy port must fail instead.
    impl.acceptor.set_option(net::socket_base::reuse_address(true));
    impl.acceptor.bind(endpoint);
    impl.acceptor.listen(net::socket_base::max_listen_connections);
    impl.port = impl.acceptor.local_endpoint().port();
  } catch (const std::exception& error) {
    throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(impl.options.port) + ": " +
                             error.what());
  }
  impl.serving = std::make_unique<net::thread_pool>(static_cast<std::size_t>(impl.options.threads));
  impl.hashing = std::make_unique<net::thread_pool>(static_cast<std::size_t>(api.concurrentHashes()));
  impl.accept();
  impl.loop = std::thread([&impl] {
    impl.onLoop.bind();
    impl.run();
  });
}

HttpFrontend::~HttpFrontend() { stop(); }

void HttpFrontend::stop() {
  Impl& impl = *impl_;
  if (impl.stopped) return;
  impl.stopped = true;
  std::vector<std::shared_ptr<Impl::Session>> open;
  {
    std::lock_guard lock(impl.mutex);
    impl.graceEnds = SteadyClock::now() + kStopWriteGrace;
    impl.stopping = true;
    for (auto& [session, weak] : impl.sessions) {
      if (auto strong = weak.lock()) open.push_back(std::move(strong));
    }
  }
  net::post(impl.io, [&impl] {
    beast::error_code ignored;
    impl.acceptor.close(ignored);
    impl.acceptRetry.cancel();
  });
  for (auto& session : open) session->closeOnStop();
  open.clear();
  {
    std::unique_lock lock(impl.mutex);
    impl.answered.wait(lock, [&] { return impl.inFlight == 0; });
    impl.servingEnded = true;
  }
  impl.serving->join();
  impl.hashing->join();
  impl.keepLooping.reset();
  impl.io.stop();
  impl.loop.join();
}

int HttpFrontend::port() const { return impl_->port; }

std::string HttpFrontend::baseUrl() const {
  const std::string& address = impl_->options.address;
  std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  return "http://" + host + ":" + std::to_string(impl_->port) + impl_->options.basePath;
}

}  // namespace pelmora::server
