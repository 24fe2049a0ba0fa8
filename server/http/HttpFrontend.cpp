#include "server/http/HttpFrontend.h"

#include "server/api/NetworkKey.h"
#include "server/http/Admission.h"
#include "server/http/AnswerRoom.h"
#include "server/http/ClientAddress.h"
#include "server/http/FairShares.h"
#include "server/http/HouseholdKeys.h"
#include "server/http/Party.h"
#include "server/http/SequenceChecker.h"
#include "server/http/Session.h"
#include "server/http/SessionPolicy.h"
#include "server/http/SignInQueue.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>

namespace pelmora::server {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
using tcp = net::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

// How long answers still going out may take once the service stops, counted from the stop.
constexpr std::chrono::seconds kStopWriteGrace{2};
// Sign-ins waiting for a hashing slot in each lane, per slot; past them a sign-in is told to come
// back. One source may hold a quarter of a lane's places.
constexpr int kQueuedHashesPerSlot = 8;
constexpr std::chrono::minutes kNoticeInterval{1};
// Answers, from the moment one is begun until its client has read it, hold at most this much.
constexpr std::size_t kAnswerBytes = std::size_t{64} << 20;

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
std::optional<NetworkKey> connectionNetworkKey(const NetAddress& peer, const std::optional<TrustedProxy>& proxy) {
  if (proxy && proxy->address == peer) return std::nullopt;
  return NetworkKey::of(peer);
}

}  // namespace

// Connections live on an event loop of one thread: reading a request and writing its answer
// never holds a serving thread, however slow the client. Only a whole request goes to the
// serving threads (password routes to threads of their own, as many as may hash at once), and
// its answer comes back to the loop to be written. The loop has one thread, so the sessions'
// handlers never run at once and need no strand; only the loop touches a socket.
struct HttpFrontend::Impl final : SessionPools, SessionServing, SessionApi, SessionLifeCycle, SessionHooks {
  using Clock = SteadyClock;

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
  std::atomic<bool> stopRequested = false;
  SteadyClock::time_point graceEnd;  // written before `stopRequested` is set, read after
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
             {.makingWait = Session::kMakingWait,
              .stall = std::chrono::milliseconds(options.stalledAnswerMs),
              .writeLimit = std::chrono::seconds(options.writeSeconds)},
             [this](const void* connection) { dropAnswer(connection); }) {
    // Answers waiting for room inside their reads leave them when the log is to be cut back.
    api.onReadsMustEnd([this] { room.wake(); });
  }
  ~Impl() { api.onReadsMustEnd({}); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void accept();
  void run();
  // Closes the connection that has waited longest among those `pick` chooses. False when there
  // is none.
  template <class Pick>
  bool shedOldest(Pick pick);
  // Closes, from any thread, the connection an answer goes out on.
  void dropAnswer(const void* connection);

  // What the sessions ask of the service, role by role.
  bool enlist(Session& session) override {
    std::lock_guard lock(mutex);
    if (stopRequested) return false;
    sessions.emplace(&session, session.weak_from_this());
    return true;
  }
  void delist(Session& session) override {
    std::lock_guard lock(mutex);
    sessions.erase(&session);
  }
  Admission::Standing standingOf(const ApiRequest& request) override {
    const bool member = request.authorization && households.remembered(*request.authorization);
    return member ? Admission::Standing::Member : Admission::Standing::Anonymous;
  }
  std::optional<Admission::BodyGrant> admitBody(std::size_t bytes, const NetworkKey& source,
                                                Admission::Standing standing, Clock::time_point until) override {
    return admission.body(bytes, source, until, standing);
  }
  std::chrono::seconds bodyRetryAfter(std::size_t bytes, const NetworkKey& source,
                                      Admission::Standing standing) override {
    return admission.bodyRetryAfter(bytes, source, standing);
  }
  void serve(std::function<void()> task) override { net::post(*serving, std::move(task)); }
  void serveInTurn(const ApiRequest& request, std::function<void()> task) override;
  // Keeps `task` in `party`'s turn among the shares and owes the pool the thread that runs it.
  void serveAs(const Party& party, std::function<void()> task) {
    shares.submit(party, std::move(task));
    net::post(*serving, [&shares = shares] { shares.runNext(); });
  }
  std::optional<SignInQueue::Ticket> pushSignIn(SignInQueue::Lane lane, const NetworkKey& source,
                                                SignInQueue::Work work) override {
    return signIns.push(lane, source, std::move(work));
  }
  void hashNext() override {
    net::post(*hashing, [&signIns = signIns] { signIns.runNext(); });
  }
  std::optional<SignInQueue::Work> abandonSignIn(SignInQueue::Ticket ticket) override {
    return signIns.abandon(ticket);
  }
  std::chrono::seconds signInRetryAfter(SignInQueue::Lane lane) override { return signIns.retryAfter(lane); }
  AnswerRoom& answerRoom() override { return room; }
  AnswerRoom::Holder holderOf(const NetworkKey& source, const ApiRequest& request) override;
  void makeRoom() override;
  void begin() override {
    std::lock_guard lock(mutex);
    ++inFlight;
  }
  bool beginServing() override {
    std::lock_guard lock(mutex);
    if (servingEnded) return false;
    ++inFlight;
    return true;
  }
  void finished() override {
    std::lock_guard lock(mutex);
    --inFlight;
    answered.notify_all();
  }
  bool stopping() const override { return stopRequested; }
  Clock::time_point graceEnds() const override { return graceEnd; }
  void observe(const ApiRequest& request, const std::string& query, int status, std::string_view route,
               Clock::time_point start) override;
  bool intercepts() const override { return static_cast<bool>(options.intercept); }
  std::optional<Reply> intercept(const ApiRequest& request) override {
    return options.intercept ? options.intercept(request) : std::nullopt;
  }
  void awaiting() override {
    if (options.awaiting) options.awaiting();
  }
  std::optional<Reply> screen(const ApiRequest& request, const RouteMatch& match) override {
    return api.screen(request, match);
  }
  Reply handle(const ApiRequest& request, const RouteMatch& match) override { return api.handle(request, match); }
  // One that only reads: making it again changes nothing.
  bool mayMakeAgain(const ApiRequest& request, const RouteMatch& match) override {
    return (request.method == "GET" || request.method == "HEAD") && !match.hashesPassword();
  }
  bool mayWaitInRead() override { return api.readsMayWait(); }
  PasswordCheck admitPasswordCheck(const ApiRequest& request, const RouteMatch& match) override {
    return api.admitPasswordCheck(request, match);
  }
  Reply finishPasswordCheck(const ApiRequest& request, const RouteMatch& match, PasswordCheck& check) override {
    return api.finishPasswordCheck(request, match, check);
  }
  void dropPasswordCheck(const PasswordCheck& check) override { api.dropPasswordCheck(check); }
  void reportFault(const std::string& cause) override { api.reportFault(cause); }
};

// A request without a token shares its source's turn (one machine is one source, however it
// connects); one whose household is remembered, its household's. Otherwise the household is
// looked up first, in the token's turn, and the request then waits for its household's: it is
// never served under the token, so a household whose entry has run out cannot take its share
// twice while the look-ups are under way. A token that finds no household is answered in the
// token's turn (a refusal, most likely).
void HttpFrontend::Impl::serveInTurn(const ApiRequest& request, std::function<void()> task) {
  if (!request.authorization)
    return serveAs(Party::network(NetworkKey::of(request.peerAddress).slash56()), std::move(task));
  if (auto household = households.remembered(*request.authorization))
    return serveAs(Party::household(*household), std::move(task));
  serveAs(Party::token(*request.authorization), [this, &request, task = std::move(task)]() mutable {
    auto household = households.find(*request.authorization, [&] { return api.householdOf(request); });
    if (!household) return task();
    serveAs(Party::household(*household), std::move(task));
  });
}

// Whose an answer is, among the answers the service holds: the client's network, and within it
// its household, or its token while the household is not known, or nobody's without a token.
AnswerRoom::Holder HttpFrontend::Impl::holderOf(const NetworkKey& source, const ApiRequest& request) {
  const NetworkKey network = source.slash56();
  if (!request.authorization) return {network, Party()};
  if (auto household = households.remembered(*request.authorization)) return {network, Party::household(*household)};
  return {network, Party::token(*request.authorization)};
}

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
    const std::optional<NetworkKey> source = connectionNetworkKey(peer, options.trustedProxy);
    auto connection = admission.connection(source);
    if (!connection) {
      // The one that has waited longest without a request being served makes room: an idle or
      // slow client, most likely one of many; of the newcomer's own network when that holds its
      // share (the narrowest that does: its source, its /56 or its whole home, its /48), so that
      // one home's connections only ever make room for each other.
      using State = Session::State;
      const std::optional<NetworkKey> crowded = source ? admission.crowded(*source) : std::nullopt;
      if (shedOldest([&crowded](const Session& session) {
            if (session.state() == State::Serving || session.state() == State::Closed) return false;
            if (!crowded) return true;
            const auto& other = session.connectionNetworkKey();
            return other && other->within(*crowded);
          }))
        connection = admission.connection(source);
      if (int count = connectionsShed.note())
        options.notice("at the cap of " + std::to_string(admission.limits().connections) + " connections: closed " +
                       std::to_string(count) + " idle or slow connection(s) to make room");
    }
    auto session = std::make_shared<Session>(SessionPolicy{*this, *this, *this, *this, *this}, options, onLoop,
                                             std::move(socket), peer);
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
  std::vector<std::shared_ptr<Session>> open;
  {
    std::lock_guard lock(impl.mutex);
    impl.graceEnd = SteadyClock::now() + kStopWriteGrace;
    impl.stopRequested = true;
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
