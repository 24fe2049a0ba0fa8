#include "server/http/HttpFrontend.h"

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

namespace pelmora::server {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The serving thread's request in progress: httplib runs routing, the error handler and the
// answer of one request on one thread.
struct InFlight {
  SteadyClock::time_point start;
  bool observed = false;
};
thread_local InFlight inFlight;

std::string textForStatus(int status) {
  switch (status) {
    case 400:
      return "The request is malformed.";
    case 413:
      return "The request body is larger than 1 MiB.";
    case 414:
      return "The address is too long.";
    default:
      return "The request could not be handled.";
  }
}

bool hasBearer(const httplib::Request& request) {
  if (!request.has_header("Authorization")) return false;
  std::string value = request.get_header_value("Authorization");
  if (value.size() < 6) return false;
  for (std::size_t i = 0; i < 6; ++i) {
    if (std::tolower(static_cast<unsigned char>(value[i])) != "bearer"[i]) return false;
  }
  return value.size() == 6 || value[6] == ' ' || value[6] == '\t';
}

}  // namespace

struct HttpFrontend::Impl {
  HouseholdApi& api;
  Options options;
  httplib::Server server;
  std::thread thread;
  int port = -1;
  bool stopped = false;

  Impl(HouseholdApi& api, Options options) : api(api), options(std::move(options)) {}

  void serve(const httplib::Request& request, httplib::Response& response);
  void answerLibraryError(const httplib::Request& request, httplib::Response& response);
  void observe(const httplib::Request& request, const std::string& path, const std::string& query, int status,
               std::string_view route);
};

void HttpFrontend::Impl::serve(const httplib::Request& request, httplib::Response& response) {
  auto queryStart = request.target.find('?');
  std::string path = request.target.substr(0, queryStart);
  std::string query = queryStart == std::string::npos ? "" : request.target.substr(queryStart + 1);
  const std::string& base = options.basePath;
  bool underBase = path.compare(0, base.size(), base) == 0 && path.size() > base.size() && path[base.size()] == '/';
  if (underBase) path.erase(0, base.size());

  Reply reply;
  if (!underBase) {
    reply = refusalReply(Refusal(404, "Not found."));
  } else {
    ApiRequest apiRequest{request.method, path, {}, std::nullopt, request.body};
    for (const auto& [key, value] : request.params) apiRequest.query.emplace(key, value);
    if (request.has_header("Authorization")) apiRequest.authorization = request.get_header_value("Authorization");
    std::optional<Reply> intercepted = options.intercept ? options.intercept(apiRequest) : std::nullopt;
    reply = intercepted ? std::move(*intercepted) : api.handle(apiRequest);
  }

  response.status = reply.status;
  for (const auto& [name, value] : reply.headers) response.set_header(name, value);
  if (reply.body) response.set_content(reply.body->dump(), "application/json");
  observe(request, path, query, reply.status, reply.route);
  // Our own refusals go out as they are; the error handler only fills in the library's.
  inFlight.observed = reply.status >= 400;
}

void HttpFrontend::Impl::answerLibraryError(const httplib::Request& request, httplib::Response& response) {
  if (inFlight.observed) {
    inFlight.observed = false;
    return;
  }
  response.set_content(Json{{"error", textForStatus(response.status)}}.dump(), "application/json");
  auto queryStart = request.target.find('?');
  observe(request, request.target.substr(0, queryStart), "", response.status, "-");
}

void HttpFrontend::Impl::observe(const httplib::Request& request, const std::string& path, const std::string& query,
                                 int status, std::string_view route) {
  if (!options.observe) return;
  double durationMs = 0;
  if (inFlight.start != SteadyClock::time_point{}) {
    durationMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - inFlight.start).count();
    inFlight.start = {};
  }
  options.observe({request.method, path, query, hasBearer(request), status, route, durationMs});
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

  int threads = std::max(1, impl.options.threads);
  impl.server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  impl.server.set_keep_alive_timeout(impl.options.keepAliveSeconds);
  impl.server.set_keep_alive_max_count(100000);
  impl.server.set_tcp_nodelay(true);
  impl.server.set_payload_max_length(kMaxBodyBytes);
  // The library's default also sets SO_REUSEPORT, which would let a second server share the
  // port and split the requests between two unrelated states; a busy port must fail instead.
  socket_t listening = INVALID_SOCKET;
  impl.server.set_socket_options([&listening](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening = socket;
  });
  impl.server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    inFlight = {SteadyClock::now(), false};
    return httplib::Server::HandlerResponse::Unhandled;
  });
  auto serve = [&impl](const httplib::Request& request, httplib::Response& response) { impl.serve(request, response); };
  impl.server.Get(".*", serve).Post(".*", serve).Put(".*", serve).Patch(".*", serve).Delete(".*", serve);
  impl.server.Options(".*", serve);
  impl.server.set_error_handler(
      httplib::Server::HandlerWithResponse([&impl](const httplib::Request& request, httplib::Response& response) {
        impl.answerLibraryError(request, response);
        return httplib::Server::HandlerResponse::Handled;
      }));

  const std::string& address = impl.options.address;
  if (impl.options.port == 0) {
    impl.port = impl.server.bind_to_any_port(address);
  } else if (impl.server.bind_to_port(address, impl.options.port)) {
    impl.port = impl.options.port;
  }
  if (impl.port <= 0) throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(impl.options.port));
  // The library listens with a backlog of five: a few clients connecting at once would overflow
  // it and wait a second for their connection to be retried. Listening again only widens it.
  if (listening != INVALID_SOCKET) ::listen(listening, SOMAXCONN);
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  // stop() only takes effect once the server runs, so stopping must not come before that.
  auto deadline = SteadyClock::now() + std::chrono::seconds(5);
  while (!impl.server.is_running()) {
    if (SteadyClock::now() > deadline) {
      impl.server.stop();
      impl.thread.join();
      throw std::runtime_error("the HTTP server did not start");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

HttpFrontend::~HttpFrontend() { stop(); }

void HttpFrontend::stop() {
  if (impl_->stopped) return;
  impl_->stopped = true;
  impl_->server.stop();
  impl_->thread.join();
}

int HttpFrontend::port() const { return impl_->port; }

std::string HttpFrontend::baseUrl() const {
  const std::string& address = impl_->options.address;
  std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  return "http://" + host + ":" + std::to_string(impl_->port) + impl_->options.basePath;
}

}  // namespace pelmora::server
