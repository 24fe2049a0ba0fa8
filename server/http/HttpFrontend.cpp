#include "server/http/HttpFrontend.h"

#include "server/api/Call.h"
#include "server/api/WireText.h"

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

namespace pelmora::server {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
// How long a finished answer may take to leave: a client that reads it slower than this is cut off.
constexpr std::chrono::seconds kWriteSeconds{30};
// How long answers still going out may take once the service stops.
constexpr std::chrono::seconds kStopWriteGrace{2};
// How long and how much of a refused body is read and dropped before the connection closes.
constexpr std::chrono::seconds kLingerTime{5};
constexpr std::size_t kLingerBytes = 8 << 20;
// A body this small is read before the token is checked: holding it costs nothing, and checking
// first would cost every write a second trip to a serving thread.
constexpr std::size_t kUnscreenedBodyBytes = 64 * 1024;
// What answers not yet read by their clients may hold in all. Past it the answer that has waited
// longest is dropped with its connection, so clients that never read cost memory up to here.
constexpr std::size_t kHeldAnswerBytes = 64 << 20;
// Sign-ins waiting for a hashing slot, per slot; past them a sign-in is told to come back.
constexpr int kQueuedHashesPerSlot = 8;

// A 503 that tells the client when to come back: the service is full now, not failing.
Reply busyReply(const char* text) {
  Reply reply = refusalReply(Refusal(503, text));
  reply.headers.emplace_back("Retry-After", "5");
  return reply;
}
constexpr std::chrono::minutes kNoticeInterval{1};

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

// Form-style decoding of one query key or value: "+" is a blank, a broken escape stays as sent.
std::string decodeQueryText(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// The first value of each key wins.
std::map<std::string, std::string> decodeQuery(std::string_view query) {
  std::map<std::string, std::string> values;
  while (!query.empty()) {
    std::string_view pair = query.substr(0, query.find('&'));
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    if (pair.empty()) continue;
    auto equals = pair.find('=');
    std::string key = decodeQueryText(pair.substr(0, equals));
    std::string value = equals == std::string_view::npos ? "" : decodeQueryText(pair.substr(equals + 1));
    values.emplace(std::move(key), std::move(value));
  }
  return values;
}

// The status that refuses a request's framing, or 0 when its framing is sound. A body's length
// must be certain: a Transfer-Encoding that does not end in "chunked" leaves it to the
// connection's close, which a request cannot use, and beside a Content-Length it leaves two
// answers. Codings other than "chunked" are not decoded here.
int framingRefusal(const http::request_parser<http::string_body>::value_type& header) {
  if (header.count(http::field::host) > 1 || (header.version() >= 11 && header.count(http::field::host) == 0))
    return 400;
  auto [first, last] = header.equal_range(http::field::transfer_encoding);
  if (first == last) return 0;
  if (header.version() < 11 || header.count(http::field::content_length) > 0) return 400;
  std::vector<std::string> codings;
  for (auto field = first; field != last; ++field) {
    std::string_view list(field->value().data(), field->value().size());
    while (!list.empty()) {
      std::string_view item = list.substr(0, list.find(','));
      list.remove_prefix(std::min(list.size(), item.size() + 1));
      std::string coding = lowercase(trim(item.substr(0, item.find(';'))));
      if (!coding.empty()) codings.push_back(std::move(coding));
    }
  }
  bool chunkedLast = !codings.empty() && codings.back() == "chunked";
  bool chunkedOnce = std::count(codings.begin(), codings.end(), "chunked") == 1;
  if (!chunkedLast || !chunkedOnce) {
    static const std::array<std::string_view, 7> kKnown = {"chunked", "identity", "gzip",      "x-gzip",
                                                           "deflate", "compress", "x-compress"};
    bool allKnown = std::all_of(codings.begin(), codings.end(), [](const std::string& coding) {
      return std::find(kKnown.begin(), kKnown.end(), coding) != kKnown.end();
    });
    return allKnown ? 400 : 501;
  }
  return codings.size() == 1 ? 0 : 501;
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

}  // namespace

// Connections live on an event loop of one thread: reading a request and writing its answer
// never holds a serving thread, however slow the client. Only a whole request goes to the
// serving threads (password routes to threads of their own, as many as may hash at once), and
// its answer comes back to the loop to be written. The loop has one thread, so the sessions'
// handlers never run at once and need no strand.
struct HttpFrontend::Impl {
  class Session;

  HouseholdApi& api;
  Options options;
  // Before the loop: sessions still queued on it when it is destroyed unregister here.
  std::mutex mutex;
  std::condition_variable answered;
  int inFlight = 0;  // answers being made or written
  std::atomic<bool> stopping = false;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions;
  std::vector<Session*> waitingHashes;  // sign-ins handed to the hashing threads and not yet started

  // Used on the loop only.
  std::size_t maxConnections = 0;
  std::size_t heldBytes = 0;  // answer bytes being written
  Notice connectionsShed;
  Notice answersShed;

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

  Impl(HouseholdApi& api, Options options) : api(api), options(std::move(options)) {}

  void accept();
  void run();
  // Closes the connection that has waited longest in one of `states`, other than `spared`.
  // False when there is none.
  template <class Pick>
  bool shedOldest(Pick pick);
  void makeRoomFor(std::size_t bytes, const Session* spared);
  bool hashQueueFull();
  void observe(const ApiRequest& request, const std::string& query, int status, std::string_view route,
               SteadyClock::time_point start);
  void begin() {
    std::lock_guard lock(mutex);
    ++inFlight;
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
    Serving,    // the request is on a serving thread, which alone may look at the socket
    Writing,    // its answer is going out
    Lingering,  // the answer is out and what the client still sends is dropped before the close
    Closed,
  };

  Session(Impl& impl, tcp::socket socket) : impl_(impl), stream_(std::move(socket)), timer_(stream_.get_executor()) {}

  ~Session() {
    std::lock_guard lock(impl_.mutex);
    impl_.sessions.erase(this);
  }

  // With `full`, the service has no room for the connection: it is told so and closed.
  void start(bool full) {
    {
      std::lock_guard lock(impl_.mutex);
      if (impl_.stopping) return;
      impl_.sessions.emplace(this, weak_from_this());
    }
    beast::error_code ignored;
    stream_.socket().set_option(tcp::no_delay(true), ignored);
    if (!full) return awaitRequest();
    write(busyReply("The service is busy. Try again shortly."), nullptr, false, After::Linger);
  }

  // Whether the client has closed its side or reset the connection. Asked while the request
  // waits for or starts on a serving thread, when the loop leaves the socket alone.
  bool peerGone() {
    char byte = 0;
    ssize_t n = ::recv(stream_.socket().native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
  }
  State state() const { return state_; }
  SteadyClock::time_point since() const { return since_; }
  std::size_t held() const { return held_; }

  // Called from any thread when the server stops: a connection without a request being served
  // closes now; an answer being written gets a little longer, then its connection closes too.
  void closeOnStop() {
    net::post(stream_.get_executor(), [self = shared_from_this()] {
      if (self->state_ == State::Serving) return;
      if (self->state_ != State::Writing) return self->close();
      self->timer_.expires_after(kStopWriteGrace);
      self->timer_.async_wait([self](beast::error_code error) {
        if (!error) self->close();
      });
    });
  }

  void close() {
    if (state_ == State::Closed) return;
    enter(State::Closed);
    impl_.heldBytes -= std::exchange(held_, 0);
    timer_.cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
  }

 private:
  enum class After { KeepOpen, Close, Linger };

  void enter(State state) {
    state_ = state;
    since_ = SteadyClock::now();
  }

  // Waiting for the next request costs a socket and a timer; a kept-alive connection idle past
  // the bound is closed. A timer that has already run out cannot be cancelled: its handler may
  // still be queued when the request arrives, so it closes only a connection still waiting.
  // Closing one whose request is under way would drop an answer after the work was done, and a
  // client that resends on a fresh connection would have a write carried out twice.
  void awaitRequest() {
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
      stream_.async_read_some(buffer_.prepare(4096),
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
    request_ = ApiRequest{std::string(header.method_string()), path, decodeQuery(query_), std::nullopt, {}, {}};
    if (auto it = header.find(http::field::authorization); it != header.end())
      request_.authorization = std::string(it->value());
    if (int status = framingRefusal(header)) return refuse(status);

    const std::string& base = impl_.options.basePath;
    bool underBase = path.compare(0, base.size(), base) == 0 && path.size() > base.size() && path[base.size()] == '/';
    if (!underBase) return answerAtOnce(refusalReply(Refusal(404, "Not found.")));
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
    write(std::move(reply), nullptr, false, afterAnswer());
  }

  After afterAnswer() const {
    if (!parser_->is_done()) return After::Linger;
    return parser_->get().keep_alive() ? After::KeepOpen : After::Close;
  }

  void readBody() {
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
  // found nothing to refuse), or nothing at all for a client that has gone.
  struct Outcome {
    enum Kind { Answer, ReadBody, Drop } kind = Answer;
    std::optional<Reply> reply;
  };

  void serve() {
    request_.body = std::move(parser_->get().body());
    if (!match_.hashesPassword()) {
      return handOff(*impl_.serving, [self = shared_from_this()] { return self->answer(); });
    }
    // Each hash takes a slot for a good part of a second: a sign-in whose client has gone is not
    // hashed at all (nor queued, where it would keep a live one out), and one that would wait
    // behind too many is told to come back.
    if (peerGone()) return close();
    if (impl_.hashQueueFull()) {
      return answerAtOnce(busyReply("Too many sign-ins at once. Try again shortly."));
    }
    {
      std::lock_guard lock(impl_.mutex);
      impl_.waitingHashes.push_back(this);
    }
    handOff(*impl_.hashing, [self = shared_from_this()]() -> Outcome {
      {
        std::lock_guard lock(self->impl_.mutex);
        std::erase(self->impl_.waitingHashes, self.get());
      }
      if (self->impl_.stopping) return {Outcome::Answer, refusalReply(Refusal(503, "The service is stopping."))};
      if (self->peerGone()) return {Outcome::Drop, std::nullopt};
      return self->answer();
    });
  }

  // On a serving thread: the test hooks' answer, else the route's.
  Outcome answer() {
    std::optional<Reply> reply = impl_.options.intercept ? impl_.options.intercept(request_) : std::nullopt;
    if (!reply) reply = impl_.api.handle(request_, match_);
    return {Outcome::Answer, std::move(reply)};
  }

  // Runs `work` on a serving thread and carries its outcome back to the loop. Nothing thrown
  // there escapes: a failure, turning the answer into text included, is answered with a 500.
  template <class Work>
  void handOff(net::thread_pool& pool, Work work) {
    enter(State::Serving);
    stream_.expires_never();
    impl_.begin();
    net::post(pool, [self = shared_from_this(), work = std::move(work)]() mutable {
      Outcome outcome;
      std::shared_ptr<std::string> body;
      try {
        outcome = work();
        if (outcome.reply) body = takeBodyText(*outcome.reply);
      } catch (const std::exception& error) {
        self->impl_.api.reportFault(std::string("an answer could not be made: ") + error.what());
        outcome = {Outcome::Answer, serverFault()};
        body = takeBodyText(*outcome.reply);
      }
      if (outcome.reply) {
        self->impl_.observe(self->request_, self->query_, outcome.reply->status, outcome.reply->route, self->start_);
      }
      net::post(self->stream_.get_executor(), [self, outcome = std::move(outcome), body]() mutable {
        switch (outcome.kind) {
          case Outcome::ReadBody:
            self->impl_.finished();
            self->enter(State::Reading);
            return self->readBody();
          case Outcome::Drop:
            self->impl_.finished();
            return self->close();
          case Outcome::Answer:
            return self->write(std::move(*outcome.reply), std::move(body), true, self->afterAnswer());
        }
      });
    });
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
      status = 400;
    }
    if (status == 0) return close();
    refuse(status);
  }

  // The request cannot be read on: it is answered, what follows is never taken for a request,
  // and the connection closes.
  void refuse(int status) {
    impl_.observe(request_, query_, status, "-", start_);
    write(refusalReply(Refusal(status, textForStatus(status))), nullptr, false, After::Linger);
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
  void write(Reply reply, std::shared_ptr<std::string> body, bool counted, After after) {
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
    impl_.makeRoomFor(message->body().size(), this);
    held_ = message->body().size();
    impl_.heldBytes += held_;
    stream_.expires_after(kWriteSeconds);
    if (impl_.stopping) closeOnStop();
    http::async_write(stream_, *message,
                      [self = shared_from_this(), message, after](beast::error_code error, std::size_t) {
                        self->impl_.finished();
                        if (self->state_ == State::Closed) return;
                        self->impl_.heldBytes -= std::exchange(self->held_, 0);
                        if (error) return self->close();
                        if (after == After::Linger) return self->lingerAndClose();
                        if (after == After::Close || self->impl_.stopping) return self->close();
                        self->awaitRequest();
                      });
  }

  // The client may still be sending the body that was refused: closing with unread bytes would
  // reset the connection and could take the answer with it. So the sending side closes first and
  // what still arrives is read and dropped, within a bound of time and bytes, before the close.
  void lingerAndClose() {
    enter(State::Lingering);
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
  State state_ = State::Idle;
  SteadyClock::time_point since_ = SteadyClock::now();
  SteadyClock::time_point start_ = SteadyClock::now();
  SteadyClock::time_point deadline_;
  std::size_t skipped_ = 0;  // empty lines' bytes before the request line
  std::size_t held_ = 0;     // the answer's bytes while it is written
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

void HttpFrontend::Impl::makeRoomFor(std::size_t bytes, const Session* spared) {
  while (heldBytes + bytes > kHeldAnswerBytes) {
    bool shed = shedOldest([spared](const Session& session) { return &session != spared && session.held() > 0; });
    if (!shed) return;
    if (int count = answersShed.note())
      options.notice("closed " + std::to_string(count) + " connection(s) whose unread answers held over " +
                     std::to_string(kHeldAnswerBytes >> 20) + " MiB");
  }
}

// A queue of sign-ins whose clients have gone is no reason to turn the next one away: those are
// dropped when their turn comes. Past four times the bound the queue is full regardless, as each
// holds its request until then.
bool HttpFrontend::Impl::hashQueueFull() {
  std::size_t bound = static_cast<std::size_t>(kQueuedHashesPerSlot * std::max(1, api.concurrentHashes()));
  std::lock_guard lock(mutex);
  if (waitingHashes.size() < bound) return false;
  if (waitingHashes.size() >= 4 * bound) return true;
  auto live =
      std::count_if(waitingHashes.begin(), waitingHashes.end(), [](Session* session) { return !session->peerGone(); });
  return static_cast<std::size_t>(live) >= bound;
}

void HttpFrontend::Impl::accept() {
  acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
    if (error == net::error::operation_aborted) return;
    if (error) {
      // Out of file descriptors, most likely: try again shortly rather than spin.
      acceptRetry.expires_after(std::chrono::milliseconds(50));
      acceptRetry.async_wait([this](beast::error_code waitError) {
        if (!waitError) accept();
      });
      return;
    }
    std::size_t open = 0;
    {
      std::lock_guard lock(mutex);
      open = sessions.size();
    }
    bool full = false;
    if (open >= maxConnections) {
      // The one that has waited longest without a request being served makes room: an idle or
      // slow client, most likely one of many.
      using State = Session::State;
      full = !shedOldest(
          [](const Session& session) { return session.state() != State::Serving && session.state() != State::Closed; });
      if (int count = connectionsShed.note())
        options.notice("at the cap of " + std::to_string(maxConnections) + " connections: closed " +
                       std::to_string(count) + " idle or slow connection(s) to make room");
    }
    std::make_shared<Session>(*this, std::move(socket))->start(full);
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
  std::string& base = impl.options.basePath;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Built by appending rather than by insert(0, "/"): g++ 12 at -O2 warns of overlapping copies
  // (-Wrestrict) inside that insert, a false positive that would fail a build with -Werror.
  if (!base.empty() && base.front() != '/') base = std::string(1, '/') + base;
  impl.options.keepAliveSeconds = std::max(1, impl.options.keepAliveSeconds);
  impl.options.requestSeconds = std::max(1, impl.options.requestSeconds);
  impl.options.threads = std::max(1, impl.options.threads);
  if (!impl.options.notice) {
    impl.options.notice = [](const std::string& text) { std::fprintf(stderr, "pelmora-server: %s\n", text.c_str()); };
  }
  impl.maxConnections = connectionCap(impl.options.threads, api.concurrentHashes());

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
  impl.loop = std::thread([&impl] { impl.run(); });
}

HttpFrontend::~HttpFrontend() { stop(); }

void HttpFrontend::stop() {
  Impl& impl = *impl_;
  if (impl.stopped) return;
  impl.stopped = true;
  std::vector<std::shared_ptr<Impl::Session>> open;
  {
    std::lock_guard lock(impl.mutex);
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
