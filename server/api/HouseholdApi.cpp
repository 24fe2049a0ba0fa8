#include "server/api/HouseholdApi.h"

#include "server/api/Call.h"
#include "server/api/RecordJson.h"
#include "server/api/WireText.h"
#include "server/storage/Schema.h"

namespace pelmora::server {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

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

std::optional<std::string> bearerToken(const ApiRequest& request) {
  if (!request.authorization) return std::nullopt;
  const std::string& value = *request.authorization;
  if (value.size() < 6 || lowercase(value.substr(0, 6)) != "bearer") return std::nullopt;
  if (value.size() > 6 && !isSpace(value[6])) return std::nullopt;
  return trim(std::string_view(value).substr(6));
}

struct HouseholdApi::Route {
  enum class Access { Public, Member };
  enum class Locking { PerRequest, InHandler };

  std::string_view method;
  std::string_view pattern;  // ":id" stands for one path parameter
  Access access;
  Reply (HouseholdApi::*handler)(Call&);
  Locking locking = Locking::PerRequest;
};

// Literal paths come before patterns that would also match them ("/groceries/completed").
const std::vector<HouseholdApi::Route>& HouseholdApi::routes() {
  using A = Route::Access;
  static const std::vector<Route> table = {
      {"POST", "/auth/login", A::Public, &HouseholdApi::login, Route::Locking::InHandler},
      {"POST", "/auth/signup", A::Public, &HouseholdApi::signup, Route::Locking::InHandler},
      {"POST", "/auth/refresh", A::Public, &HouseholdApi::refresh},
      {"POST", "/auth/logout", A::Public, &HouseholdApi::logout},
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
      {"POST", "/household/invitations/accept", A::Member, &HouseholdApi::acceptInvite},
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

HouseholdApi::HouseholdApi(Options options) : options_(std::move(options)) {
  Credentials::initialise();
  if (!options_.clock) options_.clock = SystemClock::shared();
  db_ = std::make_unique<Database>(options_.dataPath);
  migrate(*db_);
  store_ = std::make_unique<HouseholdStore>(*db_, options_.clock, options_.tokens);
  if (db_->isFile()) {
    db_->execute("PRAGMA wal_autocheckpoint = 0");
    checkpointer_ = std::make_unique<Checkpointer>(options_.dataPath, std::chrono::milliseconds(500));
  }
}

HouseholdApi::~HouseholdApi() = default;

Reply HouseholdApi::handle(const ApiRequest& request) {
  auto segments = pathSegments(request.path);
  if (!segments) return refusalReply(Refusal(400, "The address is malformed."));
  return dispatch(request, *segments);
}

Reply HouseholdApi::dispatch(const ApiRequest& request, const std::vector<std::string>& segments) {
  bool knownPath = false;
  std::vector<std::string> params;
  for (const Route& route : routes()) {
    if (!matches(route.pattern, segments, params)) continue;
    knownPath = true;
    if (route.method != request.method) continue;
    Call call{request, std::move(params)};
    Reply reply;
    try {
      if (route.locking == Route::Locking::InHandler) {
        reply = (this->*route.handler)(call);
      } else {
        std::lock_guard lock(mutex_);
        reply = db_->transaction(route.method != "GET", [&] {
          if (route.access == Route::Access::Member) {
            auto userId = authenticate(request);
            if (!userId) return challenge();
            call.userId = *userId;
            call.householdId = store_->user(*userId)->householdId;
          }
          return (this->*route.handler)(call);
        });
      }
    } catch (const Refusal& refusal) {
      reply = refusalReply(refusal);
    } catch (const std::exception&) {
      reply = refusalReply(Refusal(500, ""));
    }
    reply.route = route.pattern;
    return reply;
  }
  if (knownPath) return refusalReply(Refusal(405, "Method not allowed."));
  return refusalReply(Refusal(404, "Not found."));
}

std::optional<std::int64_t> HouseholdApi::authenticate(const ApiRequest& request) {
  auto token = bearerToken(request);
  if (!token || token->empty()) return std::nullopt;
  auto userId = store_->authenticate(*token);
  if (!userId || !store_->user(*userId)) return std::nullopt;
  return userId;
}

// A sign-in for an unknown e-mail still verifies a hash, so its answer takes as long as one for
// a known e-mail with a wrong password.
const std::string& HouseholdApi::dummyHash() {
  std::call_once(dummyHashOnce_,
                 [this] { dummyHash_ = Credentials::hashPassword(Credentials::newToken(), options_.hashing); });
  return dummyHash_;
}

}  // namespace pelmora::server
