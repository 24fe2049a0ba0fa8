/*
 * Runs a real HTTP server on loopback for tests, using httplib on a thread of its own. Every
 * request goes through Impl::serve. It records the request, looks up a route by method and by the
 * path without its query, then answers through the route's handler, with a 404, or with an endless
 * trickled body. The routes, the recorded requests and the hang-up count share one mutex, and the
 * condition variable is notified after each addition so the bounded waits wake. The constructor
 * only returns once the server is running, and the destructor stops it and joins its thread.
 */
#include "tests/support/LoopbackServer.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace pelmora::testing {

namespace {
// Pause between trickled bytes: at 5 ms, a hanging response writes at most about 200 bytes a
// second.
constexpr auto kHangStep = std::chrono::milliseconds(5);
// A hanging response gives up on its own after this long, so no test can wait on it forever.
constexpr auto kHangLimit = std::chrono::seconds(20);
}  // namespace

// find gives npos when there is no '?', and substr(0, npos) keeps the whole target, so "/a?b=1"
// gives "/a" and "/a" stays "/a".
std::string RecordedRequest::path() const { return target.substr(0, target.find('?')); }

struct LoopbackServer::Impl {
  struct Route {
    Handler handler;
    bool hangs = false;
  };

  httplib::Server server;
  std::thread thread;
  int port = -1;
  std::atomic<bool> stopping{false};

  // Guards routes, recorded and hangUps; mutable so the const waits and readers can lock it.
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  // Keyed by (method, path), so a later on, respond or hang for the same pair replaces the earlier
  // route.
  std::map<std::pair<std::string, std::string>, Route> routes;
  std::vector<RecordedRequest> recorded;
  std::size_t hangUps = 0;

  void serve(const httplib::Request& request, httplib::Response& response);
  void trickle(httplib::Response& response);
  void noteHangUp();

  // wait_for with a predicate rechecks under the lock, so a notify that came before the wait is
  // not missed; the result is the predicate's value when the wait ends, false on timeout.
  template <class Predicate>
  bool waitFor(std::chrono::milliseconds timeout, Predicate predicate) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, predicate);
  }
};

// The request is recorded before its handler runs, so waitForRequests sees it even while a handler
// blocks. The route is copied out under the lock so the handler runs unlocked and may itself call
// on() or requests().
void LoopbackServer::Impl::serve(const httplib::Request& request, httplib::Response& response) {
  RecordedRequest record{request.method, request.target, {}, request.body};
  for (const auto& [name, value] : request.headers) record.headers.add(name, value);
  Route route;
  {
    std::lock_guard lock(mutex);
    recorded.push_back(record);
    auto it = routes.find({record.method, record.path()});
    if (it != routes.end()) route = it->second;
  }
  changed.notify_all();
  // Checked before the handler, because a hanging route's handler is null and would otherwise be
  // answered 404.
  if (route.hangs) return trickle(response);
  if (!route.handler) {
    response.status = 404;
    return;
  }
  LoopbackResponse answer = route.handler(record);
  response.status = answer.status;
  for (const HttpHeader& header : answer.headers.entries()) response.set_header(header.name, header.value);
  response.body = std::move(answer.body);
}

// httplib calls the provider again and again. Each call writes one byte and sleeps, until stopping
// or the per-response deadline ends the body with done(). A failed write means the client hung up,
// so the hang-up is counted and false aborts the response.
void LoopbackServer::Impl::trickle(httplib::Response& response) {
  response.status = 200;
  auto deadline = std::chrono::steady_clock::now() + kHangLimit;
  response.set_chunked_content_provider("text/plain", [this, deadline](size_t, httplib::DataSink& sink) {
    if (stopping || std::chrono::steady_clock::now() > deadline) {
      sink.done();
      return true;
    }
    if (!sink.write("x", 1)) {
      noteHangUp();
      return false;
    }
    std::this_thread::sleep_for(kHangStep);
    return true;
  });
}

void LoopbackServer::Impl::noteHangUp() {
  {
    std::lock_guard lock(mutex);
    ++hangUps;
  }
  changed.notify_all();
}

// Binds to an ephemeral port, starts listening on the server thread, and returns only once
// is_running() holds or throws after 5 seconds.
LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
  // A client that hangs up mid-response must fail the server's write, not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  Impl& impl = *impl_;
  // Idle kept-alive connections are dropped soon, so stopping never waits long for them.
  impl.server.set_keep_alive_timeout(1);
  impl.server.set_tcp_nodelay(true);
  auto serve = [&impl](const httplib::Request& request, httplib::Response& response) { impl.serve(request, response); };
  // Every path is registered for each method, so all requests reach serve and the routes map alone
  // decides the answer.
  impl.server.Get(".*", serve)
      .Post(".*", serve)
      .Put(".*", serve)
      .Patch(".*", serve)
      .Delete(".*", serve)
      .Options(".*", serve);
  impl.port = impl.server.bind_to_any_port("127.0.0.1");
  if (impl.port <= 0) throw std::runtime_error("loopback server could not bind");
  // listen_after_bind blocks this thread until stop() is called.
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  // stop() only takes effect once the server runs, so the destructor must not come before that.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!impl.server.is_running()) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("loopback server did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// stopping is set first so trickling responses end on their next call instead of running up to
// kHangLimit; then stop() and join() wait for the server thread.
LoopbackServer::~LoopbackServer() {
  impl_->stopping = true;
  impl_->server.stop();
  impl_->thread.join();
}

int LoopbackServer::port() const { return impl_->port; }

std::string LoopbackServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

std::string LoopbackServer::url(std::string_view pathAndQuery) const { return baseUrl() + std::string(pathAndQuery); }

void LoopbackServer::on(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[{std::move(method), std::move(path)}] = {std::move(handler), false};
}

// Each request is answered with a copy of the same captured response.
void LoopbackServer::respond(std::string method, std::string path, LoopbackResponse response) {
  on(std::move(method), std::move(path), [response](const RecordedRequest&) { return response; });
}

void LoopbackServer::hang(std::string method, std::string path) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[{std::move(method), std::move(path)}] = {nullptr, true};
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->recorded;
}

// Counts every recorded request, 404s included; a count of 0 returns true at once.
bool LoopbackServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  return impl_->waitFor(timeout, [&] { return impl_->recorded.size() >= count; });
}

std::size_t LoopbackServer::hangUps() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->hangUps;
}

bool LoopbackServer::waitForHangUps(std::size_t count, std::chrono::milliseconds timeout) const {
  return impl_->waitFor(timeout, [&] { return impl_->hangUps >= count; });
}

}  // namespace pelmora::testing
