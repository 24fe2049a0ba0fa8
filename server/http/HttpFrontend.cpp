#include "server/http/HttpFrontend.h"

#include "server/api/WireText.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <csignal>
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
// How long and how much of a refused body is read and dropped before the connection closes.
constexpr std::chrono::seconds kLingerTime{5};
constexpr std::size_t kLingerBytes = 8 << 20;

std::string textForStatus(int status) {
  switch (status) {
    case 400:
      return "The request is malformed.";
    case 413:
      return "The request body is larger than 1 MiB.";
    case 431:
      return "The request headers are too large.";
    default:
      return "The request could not be handled.";
  }
}

bool hasBearer(const std::optional<std::string>& authorization) {
  if (!authorization) return false;
  const std::string& value = *authorization;
  if (value.size() < 6) return false;
  for (std::size_t i = 0; i < 6; ++i) {
    if (std::tolower(static_cast<unsigned char>(value[i])) != "bearer"[i]) return false;
  }
  return value.size() == 6 || value[6] == ' ' || value[6] == '\t';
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

// The reply's body as text, or null when it has none. A tree is freed here: a long list's takes as
// long to free as to build, which must not happen on the loop.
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

}  // namespace

// Connections live on an event loop of one thread: reading a request and writing its answer
// never holds a serving thread, however slow the client. Only a whole request goes to the
// serving threads (password routes to threads of their own, as many as may hash at once), and
// its answer comes back to the loop to be written.
struct HttpFrontend::Impl {
  class Session;

  HouseholdApi& api;
  Options options;
  // Before the loop: sessions still queued on it when it is destroyed unregister here.
  std::mutex mutex;
  std::condition_variable answered;
  int inFlight = 0;  // requests handed to the serving threads and not yet written
  bool stopping = false;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions;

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
  void observe(const ApiRequest& request, const std::string& query, int status, std::string_view route,
               SteadyClock::time_point start);
  void finished() {
    std::lock_guard lock(mutex);
    --inFlight;
    answered.notify_all();
  }
};

class HttpFrontend::Impl::Session final : public std::enable_shared_from_this<Session> {
 public:
  Session(Impl& impl, tcp::socket socket) : impl_(impl), stream_(std::move(socket)), idle_(stream_.get_executor()) {}

  ~Session() {
    std::lock_guard lock(impl_.mutex);
    impl_.sessions.erase(this);
  }

  void start() {
    {
      std::lock_guard lock(impl_.mutex);
      if (impl_.stopping) return;
      impl_.sessions.emplace(this, weak_from_this());
    }
    beast::error_code ignored;
    stream_.socket().set_option(tcp::no_delay(true), ignored);
    awaitRequest();
  }

  // Called from any thread when the server stops: a connection without a request being served
  // closes now; one with a request closes once its answer is out.
  void closeIfIdle() {
    net::post(stream_.get_executor(), [self = shared_from_this()] {
      if (!self->busy_) self->close();
    });
  }

 private:
  // Waiting for the next request costs a socket and a timer; a kept-alive connection idle past
  // the bound is closed. A timer that has already run out cannot be cancelled: its handler may
  // still be queued when the request arrives, so it closes only a connection still waiting.
  // Closing one whose request is under way would drop an answer after the work was done, and a
  // client that resends on a fresh connection would have a write carried out twice.
  void awaitRequest() {
    if (buffer_.size() > 0) return readHeader();
    waiting_ = true;
    idle_.expires_after(std::chrono::seconds(impl_.options.keepAliveSeconds));
    idle_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (!error && self->waiting_) self->close();
    });
    stream_.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code error) {
      self->waiting_ = false;
      self->idle_.cancel();
      if (error || self->closed_) return self->close();
      self->readHeader();
    });
  }

  // One deadline covers the headers and the body together, however the client paces its bytes.
  void readHeader() {
    request_ = {};
    query_.clear();
    start_ = SteadyClock::now();
    parser_.emplace();
    parser_->header_limit(kMaxHeaderBytes);
    parser_->body_limit(HttpFrontend::kMaxBodyBytes);
    deadline_ = SteadyClock::now() + std::chrono::seconds(impl_.options.requestSeconds);
    stream_.expires_at(deadline_);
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
    request_ = ApiRequest{std::string(header.method_string()), path, decodeQuery(query_), std::nullopt, {}};
    if (auto it = header.find(http::field::authorization); it != header.end())
      request_.authorization = std::string(it->value());
    keepAlive_ = header.keep_alive();
    auto expect = header.find(http::field::expect);
    expectsContinue_ = expect != header.end() && beast::iequals(expect->value(), "100-continue");

    const std::string& base = impl_.options.basePath;
    bool underBase = path.compare(0, base.size(), base) == 0 && path.size() > base.size() && path[base.size()] == '/';
    if (!underBase) return answerAtOnce(refusalReply(Refusal(404, "Not found.")));
    request_.path.erase(0, base.size());
    if (parser_->is_done()) return serve();
    // The test hooks may answer any request from its whole, so with them the body is always read.
    if (impl_.options.intercept) return readBody();
    busy_ = true;
    handOff(*impl_.serving,
            [self = shared_from_this()]() -> std::optional<Reply> { return self->impl_.api.screen(self->request_); });
  }

  // The route or the token decided before the body was read: the answer goes out and the
  // connection closes, as the unread body still stands between it and the next request.
  void answerAtOnce(Reply reply) {
    keepAlive_ = keepAlive_ && parser_->is_done();
    impl_.observe(request_, query_, reply.status, reply.route, start_);
    write(std::move(reply));
  }

  void readBody() {
    stream_.expires_at(deadline_);  // the header's deadline, not a fresh one
    if (expectsContinue_) {
      // The client waits for this before it sends the body.
      expectsContinue_ = false;
      static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      net::async_write(stream_, net::buffer(kContinue),
                       [self = shared_from_this()](beast::error_code error, std::size_t) {
                         if (error) return self->close();
                         self->readBody();
                       });
      return;
    }
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->refuseUnread(error);
      self->serve();
    });
  }

  void serve() {
    request_.body = std::move(parser_->get().body());
    busy_ = true;
    net::thread_pool& pool = impl_.api.hashesPassword(request_) ? *impl_.hashing : *impl_.serving;
    handOff(pool, [self = shared_from_this()]() -> std::optional<Reply> {
      Impl& impl = self->impl_;
      std::optional<Reply> reply = impl.options.intercept ? impl.options.intercept(self->request_) : std::nullopt;
      if (!reply) reply = impl.api.handle(self->request_);
      return reply;
    });
  }

  // Runs `work` on a serving thread; its reply, if any, is written back on the loop, and no
  // reply goes on to read the body.
  template <class Work>
  void handOff(net::thread_pool& pool, Work work) {
    stream_.expires_never();
    {
      std::lock_guard lock(impl_.mutex);
      ++impl_.inFlight;
    }
    net::post(pool, [self = shared_from_this(), work = std::move(work)]() mutable {
      std::optional<Reply> reply;
      try {
        reply = work();
      } catch (const std::exception& error) {
        self->impl_.api.reportFault(std::string("the HTTP layer failed: ") + error.what());
        reply = refusalReply(Refusal(500, "Something went wrong on the server. Try again later."));
      }
      std::shared_ptr<std::string> body;
      if (reply) {
        body = takeBodyText(*reply);
        self->impl_.observe(self->request_, self->query_, reply->status, reply->route, self->start_);
      }
      net::post(self->stream_.get_executor(), [self, reply = std::move(reply), body]() mutable {
        if (!reply) {
          self->impl_.finished();
          self->busy_ = false;
          return self->readBody();
        }
        self->keepAlive_ = self->keepAlive_ && self->parser_->is_done();
        self->write(std::move(*reply), std::move(body), true);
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
    keepAlive_ = false;
    Reply reply = refusalReply(Refusal(status, textForStatus(status)));
    impl_.observe(request_, query_, status, "-", start_);
    write(std::move(reply));
  }

  void write(Reply reply, std::shared_ptr<std::string> body = nullptr, bool counted = false) {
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
    response->keep_alive(keepAlive_);
    busy_ = true;
    stream_.expires_after(kWriteSeconds);
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response, counted](beast::error_code error, std::size_t) {
                        if (counted) self->impl_.finished();
                        self->busy_ = false;
                        bool stopping = false;
                        {
                          std::lock_guard lock(self->impl_.mutex);
                          stopping = self->impl_.stopping;
                        }
                        if (error) return self->close();
                        if (self->parser_ && !self->parser_->is_done()) return self->lingerAndClose();
                        if (!self->keepAlive_ || stopping) return self->close();
                        self->awaitRequest();
                      });
  }

  // The client may still be sending the body that was refused: closing with unread bytes would
  // reset the connection and could take the answer with it. So the sending side closes first and
  // what still arrives is read and dropped, within a bound of time and bytes, before the close.
  void lingerAndClose() {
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

  void close() {
    if (closed_) return;
    closed_ = true;
    idle_.cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
  }

  Impl& impl_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  net::steady_timer idle_;
  std::optional<http::request_parser<http::string_body>> parser_;
  ApiRequest request_;
  std::string query_;
  SteadyClock::time_point start_ = SteadyClock::now();
  SteadyClock::time_point deadline_;
  std::unique_ptr<std::array<char, 16 * 1024>> drainBuffer_;
  std::size_t drained_ = 0;
  bool keepAlive_ = false;
  bool expectsContinue_ = false;
  bool busy_ = false;
  bool waiting_ = false;  // for the next request, between awaitRequest() and its first byte
  bool closed_ = false;
};

void HttpFrontend::Impl::accept() {
  acceptor.async_accept(net::make_strand(io), [this](beast::error_code error, tcp::socket socket) {
    if (error == net::error::operation_aborted) return;
    if (error) {
      // Out of file descriptors, most likely: try again shortly rather than spin.
      acceptRetry.expires_after(std::chrono::milliseconds(50));
      acceptRetry.async_wait([this](beast::error_code waitError) {
        if (!waitError) accept();
      });
      return;
    }
    std::make_shared<Session>(*this, std::move(socket))->start();
    accept();
  });
}

void HttpFrontend::Impl::observe(const ApiRequest& request, const std::string& query, int status,
                                 std::string_view route, SteadyClock::time_point start) {
  if (!options.observe) return;
  double durationMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
  options.observe({request.method, request.path, query, hasBearer(request.authorization), status, route, durationMs});
}

HttpFrontend::HttpFrontend(HouseholdApi& api, Options options)
    : impl_(std::make_unique<Impl>(api, std::move(options))) {
  // A client that hangs up mid-answer must fail the server's write, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  Impl& impl = *impl_;
  std::string& base = impl.options.basePath;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Built by appending rather than by insert(0, "/"): g++ 12 at -O2 warns of overlapping copies
  // (-Wrestrict) inside that insert, a false positive that would fail a build with -Werror.
  if (!base.empty() && base.front() != '/') base = std::string(1, '/') + base;
  impl.options.keepAliveSeconds = std::max(1, impl.options.keepAliveSeconds);
  impl.options.requestSeconds = std::max(1, impl.options.requestSeconds);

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
  impl.serving = std::make_unique<net::thread_pool>(static_cast<std::size_t>(std::max(1, impl.options.threads)));
  impl.hashing = std::make_unique<net::thread_pool>(static_cast<std::size_t>(api.concurrentHashes()));
  impl.accept();
  impl.loop = std::thread([&impl] { impl.io.run(); });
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
  for (auto& session : open) session->closeIfIdle();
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
