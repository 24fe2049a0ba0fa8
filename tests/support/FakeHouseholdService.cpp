/*
 * Runs the real household API routes over an in-memory database behind an HTTP frontend, and lets
 * tests reach the same store directly. Each seeding and reading method goes through api.change: it
 * turns prefixed wire ids into store rows, works on the store, and turns rows back into wire ids.
 * The frontend's intercept hook checks the scripted failures before a request reaches the routes.
 * Its observe hook appends each exchange to a log and wakes waitForRequests. One mutex guards both
 * the failure list and the log, since the frontend calls these hooks from its own threads.
 */
#include "tests/support/FakeHouseholdService.h"

#include "server/api/Credentials.h"
#include "server/api/DemoSeed.h"
#include "server/api/HouseholdApi.h"
#include "server/api/WireIds.h"
#include "server/api/WireText.h"
#include "server/http/HttpFrontend.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace pelmora::testing {

namespace {

using server::HouseholdStore;
using server::Json;
using server::Reply;

// One failNext entry. An empty method matches any method, and remaining counts down once per
// matched request.
struct ScriptedFailure {
  std::string method;
  std::string path;
  int remaining = 0;
  int status = 500;
  std::string body;
};

// Turns a "u" wire id into a store row. It throws std::invalid_argument when the id does not parse
// or names no user, which gives every seeding method its unknown-id failure.
std::int64_t userRow(HouseholdStore& store, const std::string& userId) {
  auto row = server::parseWireId("u", userId);
  if (!row || !store.user(*row)) throw std::invalid_argument("no such user: " + userId);
  return *row;
}

// The dereference holds because userRow has already confirmed the user exists.
std::int64_t householdOf(HouseholdStore& store, const std::string& userId) {
  return store.user(userRow(store, userId))->householdId;
}

// The fake always uses an in-memory database and the cheapest password hashing; the caller's
// clock, empty or not, is passed through unchanged.
server::HouseholdApi::Options apiOptions(const FakeHouseholdService::Options& options) {
  server::HouseholdApi::Options api;
  api.dataPath = ":memory:";
  api.clock = options.clock;
  api.hashing = server::PasswordHashing::cheapestForTests();
  return api;
}

}  // namespace

// The real service's routes over an in-memory database, with the test hooks around them.
struct FakeHouseholdService::Impl {
  server::HouseholdApi api;
  mutable std::mutex mutex;
  mutable std::condition_variable logged;
  std::vector<ScriptedFailure> failures;
  std::vector<FakeRequestRecord> log;
  // Declared last, so it is destroyed first among the members; the destructor also resets it
  // explicitly.
  std::unique_ptr<server::HttpFrontend> frontend;

  explicit Impl(const Options& options) : api(apiOptions(options)) {
    server::HttpFrontend::Options http;
    http.port = options.port;
    http.basePath = options.basePath;
    http.threads = 8;
    // Idle kept-alive connections are dropped soon, so stopping never waits long for them.
    http.keepAliveSeconds = 1;
    // Each request's method and path are matched against the scripted failures, and a match yields
    // the reply takeFailure builds.
    http.intercept = [this](const server::ApiRequest& request) { return takeFailure(request.method, request.path); };
    http.observe = [this](const server::Exchange& exchange) {
      {
        std::lock_guard lock(mutex);
        // Only method, path, query, bearer presence and status are copied; bodies and header
        // values never reach the log.
        log.push_back({exchange.method, exchange.path, exchange.query, exchange.hadBearer, exchange.status});
      }
      // Notified after the lock is released, so a woken waiter can take the mutex straight away.
      logged.notify_all();
    };
    frontend = std::make_unique<server::HttpFrontend>(api, std::move(http));
  }

  // Stops the frontend before the failures, log and mutex are destroyed, because its threads call
  // back into them.
  ~Impl() { frontend.reset(); }

  // Takes the first entry, in the order added, whose path matches exactly and whose method matches
  // or is empty. A body that parses as JSON is sent as that JSON, one that does not is sent as a
  // JSON string, and an empty body sends none. For example, failNext("GET", "/groceries", 2, 500)
  // answers two GETs; the entry is then erased and the third GET passes through.
  std::optional<Reply> takeFailure(const std::string& method, const std::string& path) {
    std::lock_guard lock(mutex);
    for (auto it = failures.begin(); it != failures.end(); ++it) {
      if (it->path != path || (!it->method.empty() && it->method != method)) continue;
      Reply reply{it->status, std::nullopt, {}};
      if (!it->body.empty()) {
        Json body = Json::parse(it->body, nullptr, false);
        reply.body = body.is_discarded() ? Json(it->body) : body;
      }
      // Erasing invalidates the iterator, which is harmless only because the function returns on
      // the next line.
      if (--it->remaining <= 0) failures.erase(it);
      return reply;
    }
    return std::nullopt;
  }

  // Uses the API's own hashing settings, so users seeded here can sign in through the real routes.
  std::string hash(const std::string& password) { return server::Credentials::hashPassword(password, api.hashing()); }
};

FakeHouseholdService::FakeHouseholdService() : FakeHouseholdService(Options{}) {}

FakeHouseholdService::FakeHouseholdService(Options options) : impl_(std::make_unique<Impl>(options)) {}

FakeHouseholdService::~FakeHouseholdService() = default;

int FakeHouseholdService::port() const { return impl_->frontend->port(); }

std::string FakeHouseholdService::baseUrl() const { return impl_->frontend->baseUrl(); }

std::string FakeHouseholdService::addUser(const std::string& email, const std::string& password,
                                          const std::string& name) {
  std::string hash = impl_->hash(password);
  // change returns whatever the lambda returns, here the new user's "u" wire id.
  return impl_->api.change([&](HouseholdStore& store) {
    if (store.userByEmail(email)) throw std::invalid_argument("a user with that e-mail exists already");
    return server::wireId("u", store.createUser(server::trim(email), hash, name));
  });
}

void FakeHouseholdService::joinHousehold(const std::string& userId, const std::string& householdOfUserId) {
  impl_->api.change(
      [&](HouseholdStore& store) { store.moveInto(userRow(store, userId), householdOf(store, householdOfUserId)); });
}

void FakeHouseholdService::startHousehold(const std::string& userId) {
  impl_->api.change([&](HouseholdStore& store) { store.startHousehold(userRow(store, userId)); });
}

void FakeHouseholdService::renameHousehold(const std::string& userId, const std::string& name) {
  impl_->api.change([&](HouseholdStore& store) { store.renameHousehold(householdOf(store, userId), name); });
}

std::string FakeHouseholdService::addGrocery(const std::string& userId, const std::string& name,
                                             const std::string& quantity, bool checked) {
  return impl_->api.change([&](HouseholdStore& store) {
    // Each record kind has its own wire prefix: "g" for groceries, "e" for events, "t" for
    // transactions and "p" for places.
    return server::wireId("g", store.addGrocery(householdOf(store, userId), name, quantity, checked).id);
  });
}

std::string FakeHouseholdService::addEvent(const std::string& userId, const std::string& title, const std::string& date,
                                           const std::string& time, const std::string& notes) {
  return impl_->api.change([&](HouseholdStore& store) {
    // The id is left as 0; the wire id comes from the record that addEvent returns.
    return server::wireId("e", store.addEvent(householdOf(store, userId), {0, title, date, time, notes}).id);
  });
}

std::string FakeHouseholdService::addTransaction(const std::string& userId, const FakeTransactionSeed& seed) {
  return impl_->api.change([&](HouseholdStore& store) {
    server::TransactionRecord record{
        0, seed.amountCents, seed.type, seed.category, seed.merchant, seed.occurredOn, seed.note};
    return server::wireId("t", store.addTransaction(householdOf(store, userId), record).id);
  });
}

std::string FakeHouseholdService::addPlace(const std::string& userId, const FakePlaceSeed& seed) {
  return impl_->api.change([&](HouseholdStore& store) {
    server::PlaceRecord record{0, seed.name, seed.address, seed.latitude, seed.longitude, seed.radiusMeters};
    return server::wireId("p", store.addPlace(householdOf(store, userId), record).id);
  });
}

void FakeHouseholdService::reportLocation(const std::string& userId, double latitude, double longitude,
                                          std::int64_t timestampMs) {
  impl_->api.change([&](HouseholdStore& store) {
    store.recordPosition(userRow(store, userId), {latitude, longitude, std::nullopt, timestampMs});
  });
}

// Throws std::invalid_argument for an unknown e-mail, and hands back only the two token strings.
FakeTokenPair FakeHouseholdService::issueTokens(const std::string& email) {
  server::TokenPair pair = impl_->api.change([&](HouseholdStore& store) {
    auto user = store.userByEmail(email);
    if (!user) throw std::invalid_argument("no user with that e-mail");
    return store.issueTokens(user->id);
  });
  return {pair.accessToken, pair.refreshToken};
}

// Also goes through change, but an unknown e-mail yields nullopt instead of throwing.
std::optional<std::string> FakeHouseholdService::userIdOf(const std::string& email) const {
  return impl_->api.change([&](HouseholdStore& store) -> std::optional<std::string> {
    auto user = store.userByEmail(email);
    if (!user) return std::nullopt;
    return server::wireId("u", user->id);
  });
}

std::vector<FakeEventRecord> FakeHouseholdService::events(const std::string& userId) const {
  return impl_->api.change([&](HouseholdStore& store) {
    std::vector<FakeEventRecord> result;
    for (const server::EventRecord& event : store.events(householdOf(store, userId))) {
      result.push_back({event.title, event.date, event.time, event.notes});
    }
    return result;
  });
}

std::vector<FakeTransactionSeed> FakeHouseholdService::transactions(const std::string& userId) const {
  return impl_->api.change([&](HouseholdStore& store) {
    std::vector<FakeTransactionSeed> result;
    for (const server::TransactionRecord& record : store.transactions(householdOf(store, userId), "", 0)) {
      result.push_back(
          {record.amountCents, record.type, record.category, record.merchant, record.occurredOn, record.note});
    }
    return result;
  });
}

// Converts the owner and the other member rows into "u" wire ids, keeping the order the seed
// returns them in.
FakeDemoUsers FakeHouseholdService::seedDemo(const std::string& password) {
  std::string hash = impl_->hash(password);
  return impl_->api.change([&](HouseholdStore& store) {
    server::DemoUsers users = server::seedDemo(store, hash);
    FakeDemoUsers ids{server::wireId("u", users.ownerId), {}};
    for (std::int64_t id : users.otherMemberIds) ids.otherMemberIds.push_back(server::wireId("u", id));
    return ids;
  });
}

void FakeHouseholdService::expireAccessTokens(const std::string& email) {
  impl_->api.change([&](HouseholdStore& store) {
    auto user = store.userByEmail(email);
    if (!user) throw std::invalid_argument("no user with that e-mail");
    store.expireAccessTokens(user->id);
  });
}

// A count of zero or less scripts nothing. Each call appends, so several entries for one path are
// used up in the order they were added.
void FakeHouseholdService::failNext(const std::string& method, const std::string& path, int count, int status,
                                    const std::string& body) {
  if (count <= 0) return;
  std::lock_guard lock(impl_->mutex);
  impl_->failures.push_back({method, path, count, status, body});
}

// Returns a copy, so a caller can inspect it while the server keeps logging.
std::vector<FakeRequestRecord> FakeHouseholdService::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->log;
}

// waitForRequests counts from the emptied log, so clearing first lets a test wait for just one
// step's requests.
void FakeHouseholdService::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->log.clear();
}

// Returns true once the log holds at least count entries and false after timeout. The predicate is
// rechecked on every notify from observe and on every spurious wakeup.
bool FakeHouseholdService::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->logged.wait_for(lock, timeout, [&] { return impl_->log.size() >= count; });
}

}  // namespace pelmora::testing
