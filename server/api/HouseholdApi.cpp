#include "server/api/HouseholdApi.h"

#include "server/api/Call.h"
#include "server/api/EmailAddress.h"
#include "server/api/MemberSources.h"
#include "server/api/PercentDecoding.h"
#include "server/api/RecordJson.h"
#include "server/api/WireText.h"
#include "server/storage/Schema.h"

#include <algorithm>
#include <cstdio>

namespace pelmora::server {

namespace {

// One of the few hashing slots, held for one hash and given back however the hash ends.
class HashSlot final {
 public:
  explicit HashSlot(std::counting_semaphore<>& slots) : slots_(slots) { slots_.acquire(); }
  ~HashSlot() { slots_.release(); }
  HashSlot(const HashSlot&) = delete;
  HashSlot& operator=(const HashSlot&) = delete;

 private:
  std::counting_semaphore<>& slots_;
};

// The write-ahead log's bound: a few seconds of steady writes.
constexpr std::uintmax_t kLogLimitBytes = 8 << 20;
constexpr std::chrono::milliseconds kCheckpointInterval{250};

bool matches(std::string_view pattern, const std::vector<std::string>& segments, std::vector<std::string>& params) {
  params.clear();
  pattern.remove_prefix(1);
  for (std::size_t index = 0;; ++index) {
    if (index >= segments.size()) return false;
    auto slash = pattern.find('/');
    std::string_view expected = pattern.substr(0, slash);
    if (expected.front() == ':') {
      params.push_back(segments[index]);
    } else if (expected != segments[index]) {
      return false;
    }
    if (slash == std::string_view::npos) return index + 1 == segments.size();
    pattern.remove_prefix(slash + 1);
  }
}

}  // namespace

struct HouseholdApiRoute {
  enum class Access { Public, Member };
  // Password routes hash outside any transaction and open their own, and so does a route that
  // reads before it decides to write; the others run whole in one transaction, a write one
  // unless they only read.
  enum class Work { Transaction, PasswordHash, OwnTransactions };

  std::string_view method;
  std::string_view pattern;  // ":id" stands for one path parameter
  Access access;
  Reply (HouseholdApi::*handler)(Call&);
  Work work = Work::Transaction;
  // A password route's two steps, in place of the handler.
  PasswordCheck (HouseholdApi::*admit)(Call&) = nullptr;
  Reply (HouseholdApi::*check)(PasswordCheck&) = nullptr;
};

// Literal paths come before patterns that would also match them ("/groceries/completed").
const std::vector<HouseholdApi::Route>& HouseholdApi::routes() {
  using A = Route::Access;
  static const std::vector<Route> table = {
      {"POST", "/auth/login", A::Public, nullptr, Route::Work::PasswordHash, &HouseholdApi::admitSignIn,
       &HouseholdApi::signIn},
      {"POST", "/auth/signup", A::Public, nullptr, Route::Work::PasswordHash, &HouseholdApi::admitSignUp,
       &HouseholdApi::signUp},
      {"POST", "/auth/refresh", A::Public, &HouseholdApi::refresh, Route::Work::OwnTransactions},
      {"POST", "/auth/logout", A::Public, &HouseholdApi::logout, Route::Work::OwnTransactions},
      {"DELETE", "/account", A::Member, &HouseholdApi::deleteAccount},
      {"GET", "/budget/summary", A::Member, &HouseholdApi::budgetSummary},
      {"GET", "/transactions", A::Member, &HouseholdApi::listTransactions},
      {"POST", "/transactions", A::Member, &HouseholdApi::createTransaction},
      {"GET", "/events", A::Member, &HouseholdApi::listEvents},
      {"POST", "/events", A::Member, &HouseholdApi::createEvent},
      {"GET", "/events/:id", A::Member, &HouseholdApi::getEvent},
      {"PUT", "/events/:id", A::Member, &HouseholdApi::updateEvent},
      {"DELETE", "/events/:id", A::Member, &HouseholdApi::deleteEvent},
      {"GET", "/household", A::Member, &HouseholdApi::getHousehold},
      {"PATCH", "/household", A::Member, &HouseholdApi::renameHousehold},
      {"POST", "/household/invitations", A::Member, &HouseholdApi::createInvite},
      {"POST", "/household/invitations/accept", A::Member, &HouseholdApi::acceptInvite, Route::Work::OwnTransactions},
      {"POST", "/household/invitations/check", A::Member, &HouseholdApi::checkInvite, Route::Work::OwnTransactions},
      {"POST", "/household/leave", A::Member, &HouseholdApi::leave},
      {"GET", "/household/locations", A::Member, &HouseholdApi::memberLocations},
      {"GET", "/household/geofence-events", A::Member, &HouseholdApi::geofenceEvents},
      {"DELETE", "/household/members/:id", A::Member, &HouseholdApi::removeMember},
      {"GET", "/household/members/:id/history", A::Member, &HouseholdApi::memberHistory},
      {"GET", "/groceries", A::Member, &HouseholdApi::listGroceries},
      {"POST", "/groceries", A::Member, &HouseholdApi::addGrocery},
      {"DELETE", "/groceries", A::Member, &HouseholdApi::clearGroceries},
      {"DELETE", "/groceries/completed", A::Member, &HouseholdApi::clearCompletedGroceries},
      {"PUT", "/groceries/:id", A::Member, &HouseholdApi::updateGrocery},
      {"DELETE", "/groceries/:id", A::Member, &HouseholdApi::deleteGrocery},
      {"POST", "/location", A::Member, &HouseholdApi::uploadLocation},
      {"GET", "/places", A::Member, &HouseholdApi::listPlaces},
      {"POST", "/places", A::Member, &HouseholdApi::createPlace},
      {"PATCH", "/places/:id", A::Member, &HouseholdApi::updatePlace},
      {"DELETE", "/places/:id", A::Member, &HouseholdApi::deletePlace},
  };
  return table;
}

bool RouteMatch::hashesPassword() const { return route && route->work == HouseholdApiRoute::Work::PasswordHash; }
bool RouteMatch::needsMember() const { return route && route->access == HouseholdApiRoute::Access::Member; }

HouseholdApi::HouseholdApi(Options options)
    : options_(std::move(options)),
      hashSlots_(std::max(1, options_.concurrentHashes)),
      signIns_(options_.limits),
      // A home's /48 counts twice a source's guesses (see NetworkKey).
      codeGuesses_({.windowMs = options_.limits.codeWindowMs,
                    .checksPerKey = std::max(options_.limits.codesPerAccount, 2 * options_.limits.codesPerSource)}),
      signUps_({.windowMs = options_.limits.signUpWindowMs, .checksPerKey = 2 * options_.limits.signUpsPerSource}),
      ledger_(std::make_shared<StoreLedger>(options_.storageCeilingBytes)) {
  Credentials::initialise();
  EmailAddress::initialise();
  if (!options_.clock) options_.clock = SystemClock::shared();
  if (!options_.reportFault) {
    options_.reportFault = [](const std::string& cause) {
      std::fprintf(stderr, "pelmora-server: %s\n", cause.c_str());
    };
  }
  inMemory_ = options_.dataPath == ":memory:";
  auto first = openConnection();
  first->db->requireWritable();
  migrate(*first->db);
  recallMembers(*first->db);
  idle_.push_back(std::move(first));
  if (!inMemory_) {
    // A log past its bound that could not be cut back counts toward the storage ceiling.
    checkpointer_ = std::make_unique<Checkpointer>(
        options_.dataPath, kCheckpointInterval, kLogLimitBytes, &logGate_, [ledger = ledger_](std::uintmax_t logBytes) {
          ledger->room.logGrew(logBytes > kLogLimitBytes ? static_cast<std::int64_t>(logBytes - kLogLimitBytes) : 0);
        });
  }
}

HouseholdApi::~HouseholdApi() = default;

void HouseholdApi::recallMembers(Database& db) {
  const GuessLimits& limits = options_.limits;
  db.transaction(true, [&] {
    GuessSecret secret = memberSources::secret(db);
    std::int64_t sinceMs = options_.clock->nowMillis() - limits.knownSourceMs;
    signIns_.recall(secret, memberSources::recall(db, sinceMs, limits.knownSources));
  });
}

std::unique_ptr<HouseholdApi::Connection> HouseholdApi::openConnection() {
  auto connection = std::make_unique<Connection>();
  connection->db = std::make_unique<Database>(options_.dataPath);
  // The store keeps the id counters itself, a block of ids at a time (see IdBlocks), where the
  // file's triggers would write them on every insert. They stay in the file for other programs.
  connection->db->skipTriggers();
  // The checkpointer copies the log back from a thread of its own. A writer that starts the log
  // over after a burst cuts the file back to the limit.
  if (connection->db->isFile()) {
    connection->db->execute("PRAGMA wal_autocheckpoint = 0");
    connection->db->limitLogSize(kLogLimitBytes);
  }
  connection->store = std::make_unique<HouseholdStore>(*connection->db, options_.clock, options_.tokens, ledger_);
  return connection;
}

// A file gets as many connections as calls run at once (one per serving thread); a private
// in-memory database exists only on its one connection, which the calls take in turns.
HouseholdApi::Lease::Lease(HouseholdApi& api) : api_(api) {
  std::unique_lock lock(api.poolMutex_);
  if (api.inMemory_) api.connectionFreed_.wait(lock, [&] { return !api.idle_.empty(); });
  if (api.idle_.empty()) {
    connection_ = api.openConnection();
    return;
  }
  connection_ = std::move(api.idle_.back());
  api.idle_.pop_back();
}

HouseholdApi::Lease::~Lease() {
  {
    std::lock_guard lock(api_.poolMutex_);
    api_.idle_.push_back(std::move(connection_));
  }
  api_.connectionFreed_.notify_one();
}

RouteMatch HouseholdApi::resolve(std::string_view method, std::string_view path) {
  RouteMatch match;
  auto segments = pathSegments(path);
  if (!segments) {
    match.refusal = refusalReply(Refusal(400, "The address is malformed."));
    return match;
  }
  // A HEAD is a GET whose answer goes out without its body.
  std::string_view wanted = method == "HEAD" ? std::string_view("GET") : method;
  std::string allow;
  for (const Route& route : routes()) {
    std::vector<std::string> params;
    if (!matches(route.pattern, *segments, params)) continue;
    if (route.method == wanted) {
      match.route = &route;
      match.params = std::move(params);
      return match;
    }
    allow += (allow.empty() ? "" : ", ") + std::string(route.method);
    if (route.method == "GET") allow += ", HEAD";
  }
  if (allow.empty()) {
    match.refusal = notFound();
  } else {
    match.refusal = refusalReply(Refusal(405, "Method not allowed."));
    match.refusal->headers.emplace_back("Allow", std::move(allow));
  }
  return match;
}

std::optional<std::int64_t> HouseholdApi::householdOf(const ApiRequest& request) {
  try {
    auto token = accessTokenHash(request);
    if (!token) return std::nullopt;
    return read([&](HouseholdStore& store) -> std::optional<std::int64_t> {
      auto userId = authenticate(store, *token);
      if (!userId) return std::nullopt;
      auto user = store.user(*userId);
      if (!user) return std::nullopt;
      return user->householdId;
    });
  } catch (const std::exception&) {
    return std::nullopt;  // the request itself meets the fault again, and reports it
  }
}

std::optional<Reply> HouseholdApi::screen(const ApiRequest& request, const RouteMatch& match) {
  if (!match.route) return match.refusal;
  if (!match.needsMember()) return std::nullopt;
  try {
    auto token = accessTokenHash(request);
    if (token && read([&](HouseholdStore& store) { return authenticate(store, *token); })) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;  // the whole request will meet the fault again, and report it
  }
  Reply reply = challenge();
  reply.route = match.route->pattern;
  return reply;
}

template <class Step>
Reply HouseholdApi::guarded(const ApiRequest& request, const Route& route, Step&& step) {
  Reply reply;
  try {
    reply = step();
  } catch (const Refusal& refusal) {
    reply = refusalReply(refusal);
  } catch (const std::exception& error) {
    // The cause may name files and statements: it goes to the log, the client gets a neutral text.
    options_.reportFault(request.method + " " + std::string(route.pattern) + " failed: " + error.what());
    reply = serverFault();
  }
  reply.route = route.pattern;
  return reply;
}

Reply HouseholdApi::handle(const ApiRequest& request, const RouteMatch& match) {
  if (!match.route) return match.refusal.value_or(notFound());
  Call call(request, match.params);
  return guarded(request, *match.route, [&] { return run(*match.route, call); });
}

PasswordCheck HouseholdApi::admitPasswordCheck(const ApiRequest& request, const RouteMatch& match) {
  const Route& route = *match.route;
  PasswordCheck check;
  Reply refused = guarded(request, route, [&] {
    Call call(request, match.params);
    check = (this->*route.admit)(call);
    if (check.answer) return std::move(*check.answer);
    Reply admitted;
    admitted.status = 0;  // no answer: the hash comes next
    return admitted;
  });
  if (refused.status != 0) check.answer = std::move(refused);
  return check;
}

Reply HouseholdApi::finishPasswordCheck(const ApiRequest& request, const RouteMatch& match, PasswordCheck& check) {
  return guarded(request, *match.route, [&] { return (this->*match.route->check)(check); });
}

void HouseholdApi::dropPasswordCheck(const PasswordCheck& check) {
  if (check.guess) signIns_.forgive(*check.guess, check.admittedMs);
}

// The body is parsed and the token hashed before the transaction: under the write lock, which
// every household's changes wait for, only the statements run.
Reply HouseholdApi::run(const Route& route, Call& call) {
  if (route.work == Route::Work::PasswordHash) {
    PasswordCheck check = (this->*route.admit)(call);
    if (check.answer) return std::move(*check.answer);
    return (this->*route.check)(check);
  }
  if (route.work != Route::Work::Transaction) return (this->*route.handler)(call);
  const bool member = route.access == Route::Access::Member;
  if (!call.request.body.empty()) call.readBody();
  std::optional<TokenHash> token = member ? accessTokenHash(call.request) : std::nullopt;
  if (member && !token) return challenge();
  auto work = [&](HouseholdStore& store) {
    call.store = &store;
    if (member) {
      auto userId = authenticate(store, *token);
      if (!userId) return challenge();
      call.userId = *userId;
      call.householdId = store.user(*userId)->householdId;
      call.requireNamedHousehold(call.householdId);
    }
    return (this->*route.handler)(call);
  };
  if (route.method == "GET") return read(work);
  return change(work);
}

std::optional<std::int64_t> HouseholdApi::authenticate(HouseholdStore& store, const TokenHash& token) {
  auto userId = store.authenticate(token);
  if (!userId || !store.user(*userId)) return std::nullopt;
  return userId;
}

Reply HouseholdApi::tooMany(std::int64_t waitMs, const char* message) {
  Reply reply = refusalReply(Refusal(429, message));
  reply.headers.emplace_back("Retry-After", std::to_string((waitMs + 999) / 1000));
  return reply;
}

bool HouseholdApi::verifyPassword(const std::string& hash, const std::string& password) {
  HashSlot slot(hashSlots_);
  return Credentials::verifyPassword(hash, password);
}

std::string HouseholdApi::hashPassword(const std::string& password) {
  HashSlot slot(hashSlots_);
  return Credentials::hashPassword(password, options_.hashing);
}

// A sign-in for an unknown e-mail still verifies a hash, so its answer takes as long as one for
// a known e-mail with a wrong password.
const std::string& HouseholdApi::dummyHash() {
  std::call_once(dummyHashOnce_, [this] { dummyHash_ = hashPassword(Credentials::newToken()); });
  return dummyHash_;
}

}  // namespace pelmora::server
