#include "server/api/HouseholdApi.h"

#include "server/api/RequestBody.h"
#include "server/api/WireText.h"
#include "server/storage/Schema.h"

#include <algorithm>
#include <limits>

namespace pelmora::server {

namespace {

constexpr std::size_t kUpcomingLimit = 10;
constexpr int kTrendMonths = 6;
constexpr int kMaxListLimit = 1000;
constexpr int kMaxRadiusMeters = 50000;
constexpr std::int64_t kMaxAmountCents = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInviteLifetimeMs = 7LL * 24 * 60 * 60 * 1000;
constexpr std::int64_t kLatestTimestampMs = 253402300799999;  // 9999-12-31T23:59:59.999Z

const char* const kIdPrefixUser = "u";
const char* const kIdPrefixHousehold = "h";
const char* const kIdPrefixGrocery = "g";
const char* const kIdPrefixEvent = "e";
const char* const kIdPrefixTransaction = "t";
const char* const kIdPrefixPlace = "p";
const char* const kIdPrefixGeofence = "ge";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<std::string> bearerToken(const ApiRequest& request) {
  if (!request.authorization) return std::nullopt;
  const std::string& value = *request.authorization;
  if (value.size() < 6 || lowercase(value.substr(0, 6)) != "bearer") return std::nullopt;
  if (value.size() > 6 && !isSpace(value[6])) return std::nullopt;
  return trim(std::string_view(value).substr(6));
}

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

Json toJson(const GroceryRecord& item) {
  return {{"id", wireId(kIdPrefixGrocery, item.id)},
          {"name", item.name},
          {"quantity", item.quantity},
          {"checked", item.checked}};
}

Json toJson(const EventRecord& event) {
  return {{"id", wireId(kIdPrefixEvent, event.id)},
          {"title", event.title},
          {"date", event.date},
          {"time", event.time},
          {"notes", event.notes}};
}

Json toJson(const TransactionRecord& transaction) {
  Json json{{"id", wireId(kIdPrefixTransaction, transaction.id)},
            {"amountCents", clampedCents(transaction.amountCents)},
            {"type", transaction.type},
            {"category", transaction.category}};
  if (transaction.merchant) json["merchant"] = *transaction.merchant;
  json["occurredOn"] = transaction.occurredOn;
  if (transaction.note) json["note"] = *transaction.note;
  return json;
}

Json toJson(const PlaceRecord& place) {
  Json json{{"id", wireId(kIdPrefixPlace, place.id)}, {"name", place.name}};
  if (place.address) json["address"] = *place.address;
  json["latitude"] = place.latitude;
  json["longitude"] = place.longitude;
  json["radiusMeters"] = place.radiusMeters;
  return json;
}

Json toJson(const GeofenceRecord& event) {
  return {{"id", wireId(kIdPrefixGeofence, event.id)},
          {"userId", wireId(kIdPrefixUser, event.userId)},
          {"memberName", event.memberName},
          {"placeId", wireId(kIdPrefixPlace, event.placeId)},
          {"placeName", event.placeName},
          {"type", event.type},
          {"occurredAtMs", event.occurredAtMs}};
}

Json toJson(const PositionRecord& position) {
  Json json{{"latitude", position.latitude}, {"longitude", position.longitude}};
  if (position.speedMps) json["speedMps"] = *position.speedMps;
  json["recordedAt"] = instantText(position.timestampMs);
  return json;
}

template <class Record>
Json toJsonArray(const std::vector<Record>& records) {
  Json array = Json::array();
  for (const auto& record : records) array.push_back(toJson(record));
  return array;
}

Json tokenJson(const TokenPair& pair) {
  return {{"accessToken", pair.accessToken}, {"refreshToken", pair.refreshToken}};
}

void checkCoordinates(double latitude, double longitude) {
  if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180)
    throw Refusal(422, "The position is not on the map.");
}

EventRecord readEvent(const RequestBody& body) {
  EventRecord event{0, body.text("title"), body.text("date"), body.text("time"), body.text("notes")};
  if (isBlank(event.title)) throw Refusal(422, "Give the event a title.");
  if (!parseDate(event.date)) throw Refusal(422, "Give the date like 2024-03-05.");
  if (!event.time.empty() && !isTimeText(event.time))
    throw Refusal(422, "Give the time like 09:30, or none for all day.");
  return event;
}

PlaceRecord readPlace(const RequestBody& body) {
  PlaceRecord place;
  place.name = trim(body.text("name"));
  place.address = body.optionalText("address");
  place.latitude = body.number("latitude");
  place.longitude = body.number("longitude");
  std::int64_t radius = body.integer("radiusMeters");
  if (place.name.empty()) throw Refusal(422, "Give the place a name.");
  checkCoordinates(place.latitude, place.longitude);
  if (radius < 1 || radius > kMaxRadiusMeters) throw Refusal(422, "The radius must be from 1 to 50000 metres.");
  place.radiusMeters = static_cast<int>(radius);
  return place;
}

TransactionRecord readTransaction(const RequestBody& body) {
  TransactionRecord transaction;
  transaction.amountCents = body.integer("amountCents");
  transaction.type = body.text("type");
  transaction.category = trim(body.text("category"));
  transaction.merchant = body.optionalText("merchant");
  transaction.occurredOn = body.text("occurredOn");
  transaction.note = body.optionalText("note");
  if (transaction.amountCents <= 0 || transaction.amountCents > kMaxAmountCents)
    throw Refusal(422, "Enter an amount greater than zero.");
  if (isBlank(transaction.type)) throw Refusal(422, "Say whether this is an expense or income.");
  if (transaction.category.empty()) throw Refusal(422, "Choose a category.");
  if (!parseDate(transaction.occurredOn)) throw Refusal(422, "Give the date like 2024-03-05.");
  return transaction;
}

}  // namespace

// The caller of one route: the request, its decoded path parameters and, on authenticated
// routes, the signed-in user and their household.
struct Call {
  const ApiRequest& request;
  std::vector<std::string> params;
  std::int64_t userId = 0;
  std::int64_t householdId = 0;

  RequestBody body() const { return RequestBody(request.body); }
  std::optional<std::string> query(const char* key) const {
    auto it = request.query.find(key);
    if (it == request.query.end()) return std::nullopt;
    return it->second;
  }
};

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

Json HouseholdApi::familyJson(std::int64_t householdId, std::int64_t viewerId) {
  HouseholdRecord household = store_->household(householdId);
  Json members = Json::array();
  for (const MemberRecord& member : store_->members(householdId)) {
    members.push_back({{"userId", wireId(kIdPrefixUser, member.userId)},
                       {"name", member.name},
                       {"role", member.userId == household.ownerId ? "owner" : "member"},
                       {"isYou", member.userId == viewerId}});
  }
  return {{"id", wireId(kIdPrefixHousehold, household.id)},
          {"name", household.name},
          {"myRole", household.ownerId == viewerId ? "owner" : "member"},
          {"members", members}};
}

// ---------------------------------------------------------------------------------------------
// Sign-in. Password hashing is slow on purpose, so it runs outside the database lock.

Reply HouseholdApi::login(Call& call) {
  RequestBody body = call.body();
  std::string email = body.text("email");
  std::string password = body.text("password");
  if (isBlank(email) || password.empty()) throw Refusal(422, "Enter your email and password.");
  std::optional<UserRecord> user;
  {
    std::lock_guard lock(mutex_);
    user = store_->userByEmail(email);
  }
  bool verified = Credentials::verifyPassword(user ? user->passwordHash : dummyHash(), password);
  if (!user || !verified) throw Refusal(401, "Invalid email or password.");
  return change([&](HouseholdStore& store) {
    // The account may have gone, or changed its password, while the hash was checked.
    auto current = store.user(user->id);
    if (!current || current->passwordHash != user->passwordHash) throw Refusal(401, "Invalid email or password.");
    TokenPair pair = store.issueTokens(user->id);
    return jsonReply(200, {{"user", {{"userId", wireId(kIdPrefixUser, user->id)}, {"email", user->email}}},
                           {"accessToken", pair.accessToken},
                           {"refreshToken", pair.refreshToken}});
  });
}

Reply HouseholdApi::signup(Call& call) {
  RequestBody body = call.body();
  std::string name = body.text("name");
  std::string email = trim(body.text("email"));
  std::string password = body.text("password");
  if (!looksLikeEmail(email) || codePoints(password) < 8)
    throw Refusal(422, "Enter a valid email and a password of at least 8 characters.");
  const Refusal taken(409, "An account with that email already exists.");
  {
    std::lock_guard lock(mutex_);
    if (store_->userByEmail(email)) throw taken;
  }
  std::string hash = Credentials::hashPassword(password, options_.hashing);
  return change([&](HouseholdStore& store) {
    if (store.userByEmail(email)) throw taken;
    std::int64_t userId = store.createUser(email, hash, name);
    TokenPair pair = store.issueTokens(userId);
    return jsonReply(201, {{"userId", wireId(kIdPrefixUser, userId)},
                           {"email", email},
                           {"accessToken", pair.accessToken},
                           {"refreshToken", pair.refreshToken}});
  });
}

// The refresh token is single-use: the pair rotates, and the old refresh token is refused.
Reply HouseholdApi::refresh(Call& call) {
  std::string token = call.body().text("refreshToken");
  auto rotated = store_->rotate(token);
  if (!rotated || !store_->user(rotated->first)) throw Refusal(401, "The refresh token is not valid.");
  return jsonReply(200, tokenJson(rotated->second));
}

// Always 204: signing out must work with an expired access token too, and holding a refresh
// token is enough to end its sign-in.
Reply HouseholdApi::logout(Call& call) {
  if (auto token = bearerToken(call.request); token && !token->empty()) store_->revokeGrantOf(*token);
  try {
    if (auto refreshToken = RequestBody(call.request.body).textIfPresent("refreshToken"))
      store_->revokeGrantOf(*refreshToken);
  } catch (const Refusal&) {
    // A body that is not JSON holds no refresh token; the bearer token alone was revoked.
  }
  return noContent();
}

Reply HouseholdApi::deleteAccount(Call& call) {
  store_->deleteUser(call.userId);
  return noContent();
}

// ---------------------------------------------------------------------------------------------
// Budget

namespace {

std::string monthQuery(const Call& call, const std::string& fallback) {
  auto month = call.query("month");
  if (!month) return fallback;
  if (!isMonthKey(*month)) throw Refusal(422, "Give the month as year and month, like 2024-03.");
  return *month;
}

}  // namespace

Reply HouseholdApi::budgetSummary(Call& call) {
  std::string month = monthQuery(call, dateText(localDate(store_->now())).substr(0, 7));
  Json categories = Json::array();
  for (const CategorySpend& spend : store_->spendingByCategory(call.householdId, month)) {
    categories.push_back({{"category", spend.category}, {"spentCents", clampedCents(spend.spentCents)}});
  }
  Json trend = Json::array();
  for (int back = kTrendMonths - 1; back >= 0; --back) {
    std::string trendMonth = shiftMonth(month, -back);
    MonthTotals totals = store_->monthTotals(call.householdId, trendMonth);
    trend.push_back({{"month", trendMonth},
                     {"spentCents", clampedCents(totals.spentCents)},
                     {"incomeCents", clampedCents(totals.incomeCents)}});
  }
  MonthTotals totals = store_->monthTotals(call.householdId, month);
  return jsonReply(200, {{"month", month},
                         {"spentCents", clampedCents(totals.spentCents)},
                         {"incomeCents", clampedCents(totals.incomeCents)},
                         {"netCents", clampedCents(totals.incomeCents - totals.spentCents)},
                         {"byCategory", categories},
                         {"trend", trend}});
}

Reply HouseholdApi::listTransactions(Call& call) {
  std::string month = monthQuery(call, "");
  int limit = 0;
  if (auto text = call.query("limit")) {
    bool digits = !text->empty() && text->size() <= 4 &&
                  std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::stoi(*text) < 1 || std::stoi(*text) > kMaxListLimit)
      throw Refusal(422, "The limit must be a whole number from 1 to 1000.");
    limit = std::stoi(*text);
  }
  return jsonReply(200, toJsonArray(store_->transactions(call.householdId, month, limit)));
}

Reply HouseholdApi::createTransaction(Call& call) {
  return jsonReply(201, toJson(store_->addTransaction(call.householdId, readTransaction(call.body()))));
}

// ---------------------------------------------------------------------------------------------
// Calendar

EventRecord HouseholdApi::findEvent(const Call& call) {
  auto id = parseWireId(kIdPrefixEvent, call.params.at(0));
  auto event = id ? store_->event(call.householdId, *id) : std::nullopt;
  if (!event) throw Refusal(404, "That event no longer exists.");
  return *event;
}

Reply HouseholdApi::listEvents(Call& call) {
  if (call.query("upcoming") == "1") {
    std::string today = dateText(localDate(store_->now()));
    return jsonReply(200, toJsonArray(store_->eventsFrom(call.householdId, today, static_cast<int>(kUpcomingLimit))));
  }
  return jsonReply(200, toJsonArray(store_->events(call.householdId)));
}

Reply HouseholdApi::getEvent(Call& call) { return jsonReply(200, toJson(findEvent(call))); }

Reply HouseholdApi::createEvent(Call& call) {
  return jsonReply(201, toJson(store_->addEvent(call.householdId, readEvent(call.body()))));
}

Reply HouseholdApi::updateEvent(Call& call) {
  EventRecord event = findEvent(call);
  EventRecord changed = readEvent(call.body());
  changed.id = event.id;
  store_->updateEvent(call.householdId, changed);
  return jsonReply(200, toJson(changed));
}

Reply HouseholdApi::deleteEvent(Call& call) {
  store_->deleteEvent(call.householdId, findEvent(call).id);
  return noContent();
}

// ---------------------------------------------------------------------------------------------
// Groceries

GroceryRecord HouseholdApi::findGrocery(const Call& call) {
  auto id = parseWireId(kIdPrefixGrocery, call.params.at(0));
  auto item = id ? store_->grocery(call.householdId, *id) : std::nullopt;
  if (!item) throw Refusal(404, "That item is no longer on the list.");
  return *item;
}

Reply HouseholdApi::listGroceries(Call& call) {
  return jsonReply(200, toJsonArray(store_->groceries(call.householdId)));
}

Reply HouseholdApi::addGrocery(Call& call) {
  RequestBody body = call.body();
  std::string name = body.text("name");
  std::string quantity = body.text("quantity");
  if (isBlank(name)) throw Refusal(422, "Give the item a name.");
  return jsonReply(201, toJson(store_->addGrocery(call.householdId, name, quantity, false)));
}

Reply HouseholdApi::updateGrocery(Call& call) {
  GroceryRecord item = findGrocery(call);
  RequestBody body = call.body();
  std::string name = body.text("name");
  std::string quantity = body.text("quantity");
  bool checked = body.flag("checked");
  if (isBlank(name)) throw Refusal(422, "Give the item a name.");
  item.name = name;
  item.quantity = quantity;
  item.checked = checked;
  store_->updateGrocery(call.householdId, item);
  return jsonReply(200, toJson(item));
}

Reply HouseholdApi::deleteGrocery(Call& call) {
  store_->deleteGrocery(call.householdId, findGrocery(call).id);
  return noContent();
}

Reply HouseholdApi::clearCompletedGroceries(Call& call) {
  store_->clearCheckedGroceries(call.householdId);
  return noContent();
}

Reply HouseholdApi::clearGroceries(Call& call) {
  store_->clearGroceries(call.householdId);
  return noContent();
}

// ---------------------------------------------------------------------------------------------
// Household

Reply HouseholdApi::getHousehold(Call& call) { return jsonReply(200, familyJson(call.householdId, call.userId)); }

Reply HouseholdApi::renameHousehold(Call& call) {
  std::string name = trim(call.body().text("name"));
  if (store_->household(call.householdId).ownerId != call.userId)
    throw Refusal(403, "Only the owner can rename the household.");
  if (name.empty()) throw Refusal(422, "Enter a name for the household.");
  store_->renameHousehold(call.householdId, name);
  return jsonReply(200, familyJson(call.householdId, call.userId));
}

Reply HouseholdApi::createInvite(Call& call) {
  InviteRecord invite = store_->createInvite(call.householdId, kInviteLifetimeMs);
  return jsonReply(201, {{"code", invite.code}, {"expiresAt", instantText(invite.expiresAtMs)}});
}

// Codes are read out and typed by people, so case and surrounding blanks do not matter.
Reply HouseholdApi::acceptInvite(Call& call) {
  std::string code = trim(call.body().text("code"));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  auto invite = store_->invite(code);
  if (!invite) throw Refusal(404, "That invite code isn't valid. Check it and try again.");
  if (invite->expiresAtMs <= store_->now()) throw Refusal(410, "That invite code has expired. Ask for a new one.");
  store_->moveInto(call.userId, invite->householdId);
  return jsonReply(200, familyJson(invite->householdId, call.userId));
}

Reply HouseholdApi::leave(Call& call) {
  if (store_->members(call.householdId).size() == 1) throw Refusal(409, "You're the only member of this household.");
  store_->startHousehold(call.userId);
  return jsonReply(200, familyJson(store_->user(call.userId)->householdId, call.userId));
}

namespace {

std::optional<std::int64_t> memberOf(const std::vector<MemberRecord>& members, const std::string& wireUserId) {
  auto id = parseWireId(kIdPrefixUser, wireUserId);
  if (!id) return std::nullopt;
  bool found =
      std::any_of(members.begin(), members.end(), [&](const MemberRecord& member) { return member.userId == *id; });
  return found ? id : std::nullopt;
}

}  // namespace

Reply HouseholdApi::removeMember(Call& call) {
  if (store_->household(call.householdId).ownerId != call.userId)
    throw Refusal(403, "Only the owner can remove members.");
  if (call.params.at(0) == wireId(kIdPrefixUser, call.userId))
    throw Refusal(422, "You can't remove yourself. Leave the household instead.");
  auto memberId = memberOf(store_->members(call.householdId), call.params.at(0));
  if (!memberId) throw Refusal(404, "That person isn't in your household.");
  store_->startHousehold(*memberId);
  return jsonReply(200, familyJson(call.householdId, call.userId));
}

Reply HouseholdApi::memberHistory(Call& call) {
  auto memberId = memberOf(store_->members(call.householdId), call.params.at(0));
  if (!memberId) throw Refusal(404, "That person isn't in your household.");
  return jsonReply(200, toJsonArray(store_->history(*memberId)));
}

Reply HouseholdApi::memberLocations(Call& call) {
  Json list = Json::array();
  for (const MemberPosition& member : store_->memberPositions(call.householdId)) {
    list.push_back({{"userId", wireId(kIdPrefixUser, member.userId)},
                    {"name", member.name},
                    {"initial", initialOf(member.name)},
                    {"latitude", member.position.latitude},
                    {"longitude", member.position.longitude},
                    {"updatedAt", instantText(member.position.timestampMs)},
                    {"isYou", member.userId == call.userId}});
  }
  return jsonReply(200, list);
}

Reply HouseholdApi::geofenceEvents(Call& call) {
  return jsonReply(200, toJsonArray(store_->geofenceEvents(call.householdId)));
}

// ---------------------------------------------------------------------------------------------
// Positions and places

Reply HouseholdApi::uploadLocation(Call& call) {
  RequestBody body = call.body();
  PositionRecord position{body.number("latitude"), body.number("longitude"), body.optionalNumber("speedMps"),
                          body.optionalInteger("timestampMs").value_or(store_->now())};
  checkCoordinates(position.latitude, position.longitude);
  if (position.timestampMs < 0 || position.timestampMs > kLatestTimestampMs)
    throw Refusal(422, "The time of the position is not valid.");
  store_->recordPosition(call.userId, position);
  return noContent();
}

PlaceRecord HouseholdApi::findPlace(const Call& call) {
  auto id = parseWireId(kIdPrefixPlace, call.params.at(0));
  auto place = id ? store_->place(call.householdId, *id) : std::nullopt;
  if (!place) throw Refusal(404, "That place no longer exists.");
  return *place;
}

Reply HouseholdApi::listPlaces(Call& call) { return jsonReply(200, toJsonArray(store_->places(call.householdId))); }

Reply HouseholdApi::createPlace(Call& call) {
  return jsonReply(201, toJson(store_->addPlace(call.householdId, readPlace(call.body()))));
}

Reply HouseholdApi::updatePlace(Call& call) {
  PlaceRecord place = findPlace(call);
  PlaceRecord changed = readPlace(call.body());
  changed.id = place.id;
  store_->updatePlace(call.householdId, changed);
  return jsonReply(200, toJson(changed));
}

Reply HouseholdApi::deletePlace(Call& call) {
  store_->deletePlace(call.householdId, findPlace(call).id);
  return noContent();
}

}  // namespace pelmora::server
