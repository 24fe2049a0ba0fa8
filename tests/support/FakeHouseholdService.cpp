#include "tests/support/FakeHouseholdService.h"

#include "platform/time/LocalDateTime.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <deque>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

namespace pelmora::testing {

namespace {

// Ordered, so answers read in the same key order as the client's own records.
using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxBodyBytes = 1 << 20;
constexpr std::size_t kHistoryLimit = 200;
constexpr std::size_t kFeedLimit = 50;
constexpr std::size_t kUpcomingLimit = 10;
constexpr int kTrendMonths = 6;
constexpr int kMaxListLimit = 1000;
constexpr int kMaxRadiusMeters = 50000;
constexpr std::int64_t kMaxAmountCents = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInviteLifetimeMs = 7LL * 24 * 60 * 60 * 1000;
constexpr double kEarthRadiusMeters = 6371000.0;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Replies

struct Reply {
  int status = 200;
  std::optional<Json> body;
  std::vector<std::pair<std::string, std::string>> headers;
};

Reply jsonReply(int status, Json body) { return {status, std::move(body), {}}; }
Reply noContent() { return {204, std::nullopt, {}}; }

// A handler's refusal; a non-empty message goes out as {"error": message}.
class Refusal final : public std::runtime_error {
 public:
  Refusal(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

Reply refusalReply(const Refusal& refusal) {
  Reply reply{refusal.status(), std::nullopt, {}};
  if (*refusal.what() != '\0') reply.body = Json{{"error", refusal.what()}};
  return reply;
}

// No "error" text: the client's own session text reads better than anything said here.
Reply challenge() { return {401, std::nullopt, {{"WWW-Authenticate", "Bearer"}}}; }

// ---------------------------------------------------------------------------------------------
// Text

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trim(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool isBlank(std::string_view text) { return trim(text).empty(); }

std::string lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::size_t codePoints(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string initialOf(const std::string& name) {
  std::string trimmed = trim(name);
  if (trimmed.empty()) return "?";
  std::size_t length = 1;
  while (length < trimmed.size() && (static_cast<unsigned char>(trimmed[length]) & 0xC0) == 0x80) ++length;
  std::string initial = trimmed.substr(0, length);
  if (length == 1) initial[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(initial[0])));
  return initial;
}

bool looksLikeEmail(const std::string& email) {
  if (email.empty() || std::any_of(email.begin(), email.end(), isSpace)) return false;
  auto at = email.find('@');
  if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos) return false;
  std::string domain = email.substr(at + 1);
  auto dot = domain.find('.');
  return dot != std::string::npos && dot > 0 && domain.back() != '.';
}

std::string displayNameFor(const std::string& name, const std::string& email) {
  std::string trimmed = trim(name);
  return trimmed.empty() ? email.substr(0, email.find('@')) : trimmed;
}

std::string defaultHouseholdName(const std::string& memberName) { return memberName + "'s household"; }

std::string randomHex(std::size_t bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::string text;
  for (std::size_t i = 0; i < bytes; ++i) {
    auto byte = static_cast<unsigned>(device()) & 0xFFu;
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

// Letters and digits that cannot be mistaken for one another when read aloud or typed.
std::string newInviteCode() {
  static constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::random_device device;
  std::string code;
  for (int i = 0; i < 8; ++i) code += kAlphabet[device() % kAlphabet.size()];
  return code;
}

std::optional<std::string> percentDecode(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    int high = hex(text[i + 1]);
    int low = hex(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// Splits a path below the base path into decoded segments: "/groceries/a%2Fb" gives
// {"groceries", "a/b"}, so an id stays one segment whatever it holds.
std::optional<std::vector<std::string>> pathSegments(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  path.remove_prefix(1);
  std::vector<std::string> segments;
  for (;;) {
    auto slash = path.find('/');
    auto decoded = percentDecode(path.substr(0, slash));
    if (!decoded) return std::nullopt;
    segments.push_back(std::move(*decoded));
    if (slash == std::string_view::npos) return segments;
    path.remove_prefix(slash + 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Dates and times as the wire writes them

std::string padded(int value, int width) {
  std::string digits = std::to_string(value);
  return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size()))), '0') + digits;
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string dateText(std::chrono::year_month_day date) {
  return padded(static_cast<int>(date.year()), 4) + "-" + padded(static_cast<int>(static_cast<unsigned>(date.month())), 2) + "-" +
         padded(static_cast<int>(static_cast<unsigned>(date.day())), 2);
}

std::optional<std::chrono::year_month_day> parseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!allDigits(text.substr(0, 4)) || !allDigits(text.substr(5, 2)) || !allDigits(text.substr(8, 2))) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year(std::stoi(std::string(text.substr(0, 4)))),
                                   std::chrono::month(static_cast<unsigned>(std::stoi(std::string(text.substr(5, 2))))),
                                   std::chrono::day(static_cast<unsigned>(std::stoi(std::string(text.substr(8, 2)))))};
  if (!date.ok()) return std::nullopt;
  return date;
}

bool isMonthKey(std::string_view text) {
  if (text.size() != 7 || text[4] != '-' || !allDigits(text.substr(0, 4)) || !allDigits(text.substr(5, 2))) return false;
  int month = std::stoi(std::string(text.substr(5, 2)));
  return month >= 1 && month <= 12;
}

bool isTimeText(std::string_view text) {
  if (text.size() != 5 || text[2] != ':' || !allDigits(text.substr(0, 2)) || !allDigits(text.substr(3, 2))) return false;
  return std::stoi(std::string(text.substr(0, 2))) < 24 && std::stoi(std::string(text.substr(3, 2))) < 60;
}

std::string shiftMonth(const std::string& monthKey, int delta) {
  int index = std::stoi(monthKey.substr(0, 4)) * 12 + std::stoi(monthKey.substr(5, 2)) - 1 + delta;
  return padded(index / 12, 4) + "-" + padded(index % 12 + 1, 2);
}

std::string instantText(std::int64_t epochMillis) {
  std::time_t seconds = static_cast<std::time_t>(epochMillis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::int32_t clampedCents(std::int64_t cents) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(cents, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

double distanceMeters(double lat1, double lon1, double lat2, double lon2) {
  auto radians = [](double degrees) { return degrees * kPi / 180.0; };
  double dLat = radians(lat2 - lat1);
  double dLon = radians(lon2 - lon1);
  double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
             std::cos(radians(lat1)) * std::cos(radians(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadiusMeters * std::asin(std::min(1.0, std::sqrt(a)));
}

// ---------------------------------------------------------------------------------------------
// Request bodies

// Reads a JSON request body strictly: anything but an object is a 400, a missing key or a value
// of the wrong type a 422.
class Body final {
 public:
  explicit Body(const std::string& text) : json_(Json::parse(text, nullptr, false)) {
    if (json_.is_discarded() || !json_.is_object()) throw Refusal(400, "The request body must be a JSON object.");
  }

  std::string text(const char* key) const {
    const Json* value = find(key);
    if (!value || !value->is_string()) throw invalid(key);
    return value->get<std::string>();
  }
  std::optional<std::string> optionalText(const char* key) const {
    const Json* value = find(key);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_string()) throw invalid(key);
    return value->get<std::string>();
  }
  double number(const char* key) const {
    auto value = optionalNumber(key);
    if (!value) throw invalid(key);
    return *value;
  }
  std::optional<double> optionalNumber(const char* key) const {
    const Json* value = find(key);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_number()) throw invalid(key);
    return value->get<double>();
  }
  std::int64_t integer(const char* key) const {
    auto value = optionalInteger(key);
    if (!value) throw invalid(key);
    return *value;
  }
  std::optional<std::int64_t> optionalInteger(const char* key) const {
    const Json* value = find(key);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_number_integer()) throw invalid(key);
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      throw invalid(key);
    }
    return value->get<std::int64_t>();
  }
  bool flag(const char* key) const {
    const Json* value = find(key);
    if (!value || !value->is_boolean()) throw invalid(key);
    return value->get<bool>();
  }

 private:
  const Json* find(const char* key) const {
    auto it = json_.find(key);
    return it == json_.end() ? nullptr : &*it;
  }
  static Refusal invalid(const char* key) {
    return Refusal(422, std::string("\"") + key + "\" is missing or has the wrong type.");
  }

  Json json_;
};

// ---------------------------------------------------------------------------------------------
// The service's records

struct Position {
  double latitude = 0;
  double longitude = 0;
  std::optional<double> speedMps;
  std::int64_t timestampMs = 0;
};

struct User {
  std::string id;
  std::string email;
  std::string password;
  std::string name;
  std::string householdId;
  std::optional<Position> position;
  std::deque<Position> history;
  std::set<std::string> insidePlaces;
};

struct Grocery {
  std::string id;
  std::string name;
  std::string quantity;
  bool checked = false;
};

struct Event {
  std::string id;
  std::string title;
  std::string date;
  std::string time;
  std::string notes;
};

struct Transaction {
  std::string id;
  std::int64_t amountCents = 0;
  std::string type;
  std::string category;
  std::optional<std::string> merchant;
  std::string occurredOn;
  std::optional<std::string> note;
  std::uint64_t sequence = 0;
};

struct Place {
  std::string id;
  std::string name;
  std::optional<std::string> address;
  double latitude = 0;
  double longitude = 0;
  int radiusMeters = 150;
};

struct GeofenceEvent {
  std::string id;
  std::string userId;
  std::string memberName;
  std::string placeId;
  std::string placeName;
  std::string type;
  std::int64_t occurredAtMs = 0;
};

struct Invite {
  std::string code;
  std::int64_t expiresAtMs = 0;
};

struct Household {
  std::string id;
  std::string name;
  std::string ownerId;
  std::vector<std::string> members;  // in the order they joined
  std::vector<Grocery> groceries;
  std::vector<Event> events;
  std::vector<Transaction> transactions;
  std::vector<Place> places;
  std::deque<GeofenceEvent> feed;  // newest first
  std::vector<Invite> invites;
};

struct AccessGrant {
  std::string userId;
  bool expired = false;
};

Json toJson(const Grocery& item) {
  return {{"id", item.id}, {"name", item.name}, {"quantity", item.quantity}, {"checked", item.checked}};
}

Json toJson(const Event& event) {
  return {{"id", event.id}, {"title", event.title}, {"date", event.date}, {"time", event.time}, {"notes", event.notes}};
}

Json toJson(const Transaction& transaction) {
  Json json{{"id", transaction.id},
            {"amountCents", clampedCents(transaction.amountCents)},
            {"type", transaction.type},
            {"category", transaction.category}};
  if (transaction.merchant) json["merchant"] = *transaction.merchant;
  json["occurredOn"] = transaction.occurredOn;
  if (transaction.note) json["note"] = *transaction.note;
  return json;
}

Json toJson(const Place& place) {
  Json json{{"id", place.id}, {"name", place.name}};
  if (place.address) json["address"] = *place.address;
  json["latitude"] = place.latitude;
  json["longitude"] = place.longitude;
  json["radiusMeters"] = place.radiusMeters;
  return json;
}

Json toJson(const GeofenceEvent& event) {
  return {{"id", event.id},           {"userId", event.userId}, {"memberName", event.memberName}, {"placeId", event.placeId},
          {"placeName", event.placeName}, {"type", event.type},     {"occurredAtMs", event.occurredAtMs}};
}

Json toJson(const Position& position) {
  Json json{{"latitude", position.latitude}, {"longitude", position.longitude}};
  if (position.speedMps) json["speedMps"] = *position.speedMps;
  json["recordedAt"] = instantText(position.timestampMs);
  return json;
}

template <class Record>
Json toJsonArray(const Record& records) {
  Json array = Json::array();
  for (const auto& record : records) array.push_back(toJson(record));
  return array;
}

template <class Record>
auto findById(std::vector<Record>& records, const std::string& id) {
  return std::find_if(records.begin(), records.end(), [&](const Record& record) { return record.id == id; });
}

// ---------------------------------------------------------------------------------------------
// Requests

std::optional<std::string> bearerToken(const httplib::Request& request) {
  if (!request.has_header("Authorization")) return std::nullopt;
  std::string value = request.get_header_value("Authorization");
  if (value.size() < 6 || lowercase(value.substr(0, 6)) != "bearer") return std::nullopt;
  if (value.size() > 6 && !isSpace(value[6])) return std::nullopt;
  return trim(std::string_view(value).substr(6));
}

struct Call {
  const httplib::Request& request;
  std::vector<std::string> params;  // decoded path parameters, in pattern order
  std::string userId;               // the authenticated caller

  Body body() const { return Body(request.body); }
  std::optional<std::string> query(const char* key) const {
    if (!request.has_param(key)) return std::nullopt;
    return request.get_param_value(key);
  }
};

// ---------------------------------------------------------------------------------------------
// The state and its handlers. Every member runs with the service's mutex held.

struct State {
  std::shared_ptr<const Clock> clock;
  std::map<std::string, User> users;
  std::map<std::string, std::string> userIdsByEmail;  // lowercased e-mail
  std::map<std::string, Household> households;
  std::map<std::string, AccessGrant> accessTokens;
  std::map<std::string, std::string> refreshTokens;  // token to user id
  std::uint64_t lastId = 0;

  std::string newId(const char* prefix) { return prefix + std::to_string(++lastId); }
  std::int64_t now() const { return clock->nowMillis(); }

  std::chrono::year_month_day today() const {
    LocalDateTime local = LocalDateTime::at(now());
    return {std::chrono::year(local.year), std::chrono::month(static_cast<unsigned>(local.month)),
            std::chrono::day(static_cast<unsigned>(local.day))};
  }
  std::string currentMonth() const { return dateText(today()).substr(0, 7); }

  // -- users, households and tokens

  User* findUserByEmail(const std::string& email) {
    auto it = userIdsByEmail.find(lowercase(trim(email)));
    return it == userIdsByEmail.end() ? nullptr : &users.at(it->second);
  }

  User& seededUser(const std::string& userId) {
    auto it = users.find(userId);
    if (it == users.end()) throw std::invalid_argument("no such user: " + userId);
    return it->second;
  }

  Household& householdOf(const User& user) { return households.at(user.householdId); }
  Household& householdOf(const Call& call) { return householdOf(users.at(call.userId)); }

  std::string createUser(const std::string& email, const std::string& password, const std::string& name) {
    std::string id = newId("u");
    User& user = users[id];
    user.id = id;
    user.email = email;
    user.password = password;
    user.name = displayNameFor(name, email);
    userIdsByEmail[lowercase(email)] = id;
    startHousehold(user);
    return id;
  }

  void startHousehold(User& user) {
    std::string id = newId("h");
    Household& household = households[id];
    household.id = id;
    household.name = defaultHouseholdName(user.name);
    household.ownerId = user.id;
    household.members = {user.id};
    user.householdId = id;
    user.insidePlaces.clear();
  }

  // Takes the user out of their household: the longest-standing member inherits it from a
  // departing owner, and a household left empty goes with its contents.
  void leaveHousehold(User& user) {
    Household& household = householdOf(user);
    std::erase(household.members, user.id);
    if (household.members.empty()) {
      households.erase(household.id);
    } else if (household.ownerId == user.id) {
      household.ownerId = household.members.front();
    }
    user.householdId.clear();
    user.insidePlaces.clear();
  }

  void moveInto(User& user, Household& target) {
    if (user.householdId == target.id) return;
    leaveHousehold(user);
    target.members.push_back(user.id);
    user.householdId = target.id;
  }

  FakeTokenPair issueTokens(const std::string& userId) {
    FakeTokenPair pair{randomHex(32), randomHex(32)};
    accessTokens[pair.accessToken] = {userId, false};
    refreshTokens[pair.refreshToken] = userId;
    return pair;
  }

  void revokeTokensOf(const std::string& userId) {
    std::erase_if(accessTokens, [&](const auto& entry) { return entry.second.userId == userId; });
    std::erase_if(refreshTokens, [&](const auto& entry) { return entry.second == userId; });
  }

  std::optional<std::string> authenticate(const httplib::Request& request) const {
    auto token = bearerToken(request);
    if (!token) return std::nullopt;
    auto it = accessTokens.find(*token);
    if (it == accessTokens.end() || it->second.expired || !users.count(it->second.userId)) return std::nullopt;
    return it->second.userId;
  }

  Json familyJson(const Household& household, const std::string& viewerId) const {
    Json members = Json::array();
    for (const std::string& memberId : household.members) {
      members.push_back({{"userId", memberId},
                         {"name", users.at(memberId).name},
                         {"role", memberId == household.ownerId ? "owner" : "member"},
                         {"isYou", memberId == viewerId}});
    }
    return {{"id", household.id},
            {"name", household.name},
            {"myRole", household.ownerId == viewerId ? "owner" : "member"},
            {"members", members}};
  }

  Json tokenJson(const FakeTokenPair& pair) const {
    return {{"accessToken", pair.accessToken}, {"refreshToken", pair.refreshToken}};
  }

  // -- positions and arrivals

  void recordPosition(User& user, const Position& position) {
    user.position = position;
    user.history.push_back(position);
    if (user.history.size() > kHistoryLimit) user.history.pop_front();
    Household& household = householdOf(user);
    std::set<std::string> inside;
    for (const Place& place : household.places) {
      if (distanceMeters(position.latitude, position.longitude, place.latitude, place.longitude) <= place.radiusMeters) {
        inside.insert(place.id);
      }
    }
    // Departures first, so that in the newest-first feed an arrival sits above the departure
    // that the same move caused.
    for (bool arriving : {false, true}) {
      for (const Place& place : household.places) {
        bool was = user.insidePlaces.count(place.id) > 0;
        bool is = inside.count(place.id) > 0;
        if (was == is || is != arriving) continue;
        household.feed.push_front({newId("ge"), user.id, user.name, place.id, place.name, is ? "enter" : "exit", position.timestampMs});
      }
    }
    while (household.feed.size() > kFeedLimit) household.feed.pop_back();
    user.insidePlaces = std::move(inside);
  }

  // -- budget

  std::pair<std::int64_t, std::int64_t> spentAndIncome(const Household& household, const std::string& month) const {
    std::int64_t spent = 0;
    std::int64_t income = 0;
    for (const Transaction& transaction : household.transactions) {
      if (transaction.occurredOn.compare(0, 7, month) != 0) continue;
      (transaction.type == "expense" ? spent : income) += transaction.amountCents;
    }
    return {spent, income};
  }

  Json summaryJson(const Household& household, const std::string& month) const {
    std::map<std::string, std::int64_t> byCategory;
    for (const Transaction& transaction : household.transactions) {
      if (transaction.type == "expense" && transaction.occurredOn.compare(0, 7, month) == 0) {
        byCategory[transaction.category] += transaction.amountCents;
      }
    }
    std::vector<std::pair<std::string, std::int64_t>> categories(byCategory.begin(), byCategory.end());
    std::stable_sort(categories.begin(), categories.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    Json categoriesJson = Json::array();
    for (const auto& [category, spent] : categories) categoriesJson.push_back({{"category", category}, {"spentCents", clampedCents(spent)}});
    Json trend = Json::array();
    for (int back = kTrendMonths - 1; back >= 0; --back) {
      std::string trendMonth = shiftMonth(month, -back);
      auto [spent, income] = spentAndIncome(household, trendMonth);
      trend.push_back({{"month", trendMonth}, {"spentCents", clampedCents(spent)}, {"incomeCents", clampedCents(income)}});
    }
    auto [spent, income] = spentAndIncome(household, month);
    return {{"month", month},
            {"spentCents", clampedCents(spent)},
            {"incomeCents", clampedCents(income)},
            {"netCents", clampedCents(income - spent)},
            {"byCategory", categoriesJson},
            {"trend", trend}};
  }

  static std::string monthQuery(const Call& call, const std::string& fallback) {
    auto month = call.query("month");
    if (!month) return fallback;
    if (!isMonthKey(*month)) throw Refusal(422, "Give the month as year and month, like 2024-03.");
    return *month;
  }

  // -- handlers: sign-in

  Reply login(const Call& call) {
    Body body = call.body();
    std::string email = body.text("email");
    std::string password = body.text("password");
    if (isBlank(email) || password.empty()) throw Refusal(422, "Enter your email and password.");
    User* user = findUserByEmail(email);
    if (!user || user->password != password) throw Refusal(401, "Invalid email or password.");
    FakeTokenPair pair = issueTokens(user->id);
    return jsonReply(200, {{"user", {{"userId", user->id}, {"email", user->email}}},
                           {"accessToken", pair.accessToken},
                           {"refreshToken", pair.refreshToken}});
  }

  Reply signup(const Call& call) {
    Body body = call.body();
    std::string name = body.text("name");
    std::string email = trim(body.text("email"));
    std::string password = body.text("password");
    if (!looksLikeEmail(email) || codePoints(password) < 8) {
      throw Refusal(422, "Enter a valid email and a password of at least 8 characters.");
    }
    if (findUserByEmail(email)) throw Refusal(409, "An account with that email already exists.");
    std::string userId = createUser(email, password, name);
    FakeTokenPair pair = issueTokens(userId);
    return jsonReply(201, {{"userId", userId}, {"email", email}, {"accessToken", pair.accessToken}, {"refreshToken", pair.refreshToken}});
  }

  // The refresh token is single-use: the pair rotates, and the old refresh token is refused.
  Reply refresh(const Call& call) {
    std::string token = call.body().text("refreshToken");
    auto it = refreshTokens.find(token);
    if (it == refreshTokens.end() || !users.count(it->second)) throw Refusal(401, "The refresh token is not valid.");
    std::string userId = it->second;
    refreshTokens.erase(it);
    return jsonReply(200, tokenJson(issueTokens(userId)));
  }

  // Always 204: signing out must work with an expired access token too, and holding a refresh
  // token is enough to revoke it.
  Reply logout(const Call& call) {
    if (auto token = bearerToken(call.request)) accessTokens.erase(*token);
    Json body = Json::parse(call.request.body, nullptr, false);
    if (body.is_object() && body.contains("refreshToken") && body["refreshToken"].is_string()) {
      refreshTokens.erase(body["refreshToken"].get<std::string>());
    }
    return noContent();
  }

  Reply deleteAccount(const Call& call) {
    User& user = users.at(call.userId);
    leaveHousehold(user);
    revokeTokensOf(user.id);
    userIdsByEmail.erase(lowercase(user.email));
    users.erase(call.userId);
    return noContent();
  }

  // -- handlers: budget

  Reply budgetSummary(const Call& call) {
    return jsonReply(200, summaryJson(householdOf(call), monthQuery(call, currentMonth())));
  }

  Reply listTransactions(const Call& call) {
    std::string month = monthQuery(call, "");
    std::optional<int> limit;
    if (auto text = call.query("limit")) {
      if (!allDigits(*text) || text->size() > 4 || std::stoi(*text) < 1 || std::stoi(*text) > kMaxListLimit) {
        throw Refusal(422, "The limit must be a whole number from 1 to 1000.");
      }
      limit = std::stoi(*text);
    }
    std::vector<const Transaction*> matching;
    for (const Transaction& transaction : householdOf(call).transactions) {
      if (month.empty() || transaction.occurredOn.compare(0, 7, month) == 0) matching.push_back(&transaction);
    }
    std::sort(matching.begin(), matching.end(), [](const Transaction* a, const Transaction* b) {
      return a->occurredOn != b->occurredOn ? a->occurredOn > b->occurredOn : a->sequence > b->sequence;
    });
    if (limit && matching.size() > static_cast<std::size_t>(*limit)) matching.resize(static_cast<std::size_t>(*limit));
    Json list = Json::array();
    for (const Transaction* transaction : matching) list.push_back(toJson(*transaction));
    return jsonReply(200, list);
  }

  Transaction readTransaction(const Body& body) {
    Transaction transaction;
    transaction.amountCents = body.integer("amountCents");
    transaction.type = body.text("type");
    transaction.category = trim(body.text("category"));
    transaction.merchant = body.optionalText("merchant");
    transaction.occurredOn = body.text("occurredOn");
    transaction.note = body.optionalText("note");
    if (transaction.amountCents <= 0 || transaction.amountCents > kMaxAmountCents) throw Refusal(422, "Enter an amount greater than zero.");
    if (isBlank(transaction.type)) throw Refusal(422, "Say whether this is an expense or income.");
    if (transaction.category.empty()) throw Refusal(422, "Choose a category.");
    if (!parseDate(transaction.occurredOn)) throw Refusal(422, "Give the date like 2024-03-05.");
    return transaction;
  }

  Reply createTransaction(const Call& call) {
    Transaction transaction = readTransaction(call.body());
    transaction.id = newId("t");
    transaction.sequence = lastId;
    householdOf(call).transactions.push_back(transaction);
    return jsonReply(201, toJson(transaction));
  }

  // -- handlers: calendar

  static Event readEvent(const Body& body) {
    Event event{"", body.text("title"), body.text("date"), body.text("time"), body.text("notes")};
    if (isBlank(event.title)) throw Refusal(422, "Give the event a title.");
    if (!parseDate(event.date)) throw Refusal(422, "Give the date like 2024-03-05.");
    if (!event.time.empty() && !isTimeText(event.time)) throw Refusal(422, "Give the time like 09:30, or none for all day.");
    return event;
  }

  static bool startsBefore(const Event& a, const Event& b) {
    if (a.date != b.date) return a.date < b.date;
    return a.time < b.time;  // all-day events ("") come first
  }

  Event& findEvent(const Call& call) {
    auto& events = householdOf(call).events;
    auto it = findById(events, call.params.at(0));
    if (it == events.end()) throw Refusal(404, "That event no longer exists.");
    return *it;
  }

  Reply listEvents(const Call& call) {
    std::vector<Event> events = householdOf(call).events;
    std::stable_sort(events.begin(), events.end(), startsBefore);
    if (call.query("upcoming") == "1") {
      std::string today = dateText(this->today());
      std::erase_if(events, [&](const Event& event) { return event.date < today; });
      if (events.size() > kUpcomingLimit) events.resize(kUpcomingLimit);
    }
    return jsonReply(200, toJsonArray(events));
  }

  Reply getEvent(const Call& call) { return jsonReply(200, toJson(findEvent(call))); }

  Reply createEvent(const Call& call) {
    Event event = readEvent(call.body());
    event.id = newId("e");
    householdOf(call).events.push_back(event);
    return jsonReply(201, toJson(event));
  }

  Reply updateEvent(const Call& call) {
    Event& event = findEvent(call);
    Event changed = readEvent(call.body());
    changed.id = event.id;
    event = changed;
    return jsonReply(200, toJson(event));
  }

  Reply deleteEvent(const Call& call) {
    std::string id = findEvent(call).id;
    std::erase_if(householdOf(call).events, [&](const Event& event) { return event.id == id; });
    return noContent();
  }

  // -- handlers: groceries

  Grocery& findGrocery(const Call& call) {
    auto& groceries = householdOf(call).groceries;
    auto it = findById(groceries, call.params.at(0));
    if (it == groceries.end()) throw Refusal(404, "That item is no longer on the list.");
    return *it;
  }

  Reply listGroceries(const Call& call) { return jsonReply(200, toJsonArray(householdOf(call).groceries)); }

  Reply addGrocery(const Call& call) {
    Body body = call.body();
    Grocery item{newId("g"), body.text("name"), body.text("quantity"), false};
    if (isBlank(item.name)) throw Refusal(422, "Give the item a name.");
    householdOf(call).groceries.push_back(item);
    return jsonReply(201, toJson(item));
  }

  Reply updateGrocery(const Call& call) {
    Grocery& item = findGrocery(call);
    Body body = call.body();
    std::string name = body.text("name");
    std::string quantity = body.text("quantity");
    bool checked = body.flag("checked");
    if (isBlank(name)) throw Refusal(422, "Give the item a name.");
    item.name = name;
    item.quantity = quantity;
    item.checked = checked;
    return jsonReply(200, toJson(item));
  }

  Reply deleteGrocery(const Call& call) {
    std::string id = findGrocery(call).id;
    std::erase_if(householdOf(call).groceries, [&](const Grocery& item) { return item.id == id; });
    return noContent();
  }

  Reply clearCompletedGroceries(const Call& call) {
    std::erase_if(householdOf(call).groceries, [](const Grocery& item) { return item.checked; });
    return noContent();
  }

  Reply clearGroceries(const Call& call) {
    householdOf(call).groceries.clear();
    return noContent();
  }

  // -- handlers: household

  Reply getHousehold(const Call& call) { return jsonReply(200, familyJson(householdOf(call), call.userId)); }

  Reply renameHousehold(const Call& call) {
    Household& household = householdOf(call);
    std::string name = trim(call.body().text("name"));
    if (household.ownerId != call.userId) throw Refusal(403, "Only the owner can rename the household.");
    if (name.empty()) throw Refusal(422, "Enter a name for the household.");
    household.name = name;
    return jsonReply(200, familyJson(household, call.userId));
  }

  Reply createInvite(const Call& call) {
    Household& household = householdOf(call);
    std::erase_if(household.invites, [&](const Invite& invite) { return invite.expiresAtMs <= now(); });
    Invite invite{newInviteCode(), now() + kInviteLifetimeMs};
    household.invites.push_back(invite);
    return jsonReply(201, {{"code", invite.code}, {"expiresAt", instantText(invite.expiresAtMs)}});
  }

  // Codes are read out and typed by people, so case and surrounding blanks do not matter.
  Reply acceptInvite(const Call& call) {
    std::string code = trim(call.body().text("code"));
    std::transform(code.begin(), code.end(), code.begin(), [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    for (auto& [id, household] : households) {
      for (const Invite& invite : household.invites) {
        if (invite.code != code) continue;
        if (invite.expiresAtMs <= now()) throw Refusal(410, "That invite code has expired. Ask for a new one.");
        moveInto(users.at(call.userId), household);
        return jsonReply(200, familyJson(household, call.userId));
      }
    }
    throw Refusal(404, "That invite code isn't valid. Check it and try again.");
  }

  Reply leave(const Call& call) {
    User& user = users.at(call.userId);
    if (householdOf(user).members.size() == 1) throw Refusal(409, "You're the only member of this household.");
    leaveHousehold(user);
    startHousehold(user);
    return jsonReply(200, familyJson(householdOf(user), user.id));
  }

  Reply removeMember(const Call& call) {
    Household& household = householdOf(call);
    const std::string& memberId = call.params.at(0);
    if (household.ownerId != call.userId) throw Refusal(403, "Only the owner can remove members.");
    if (memberId == call.userId) throw Refusal(422, "You can't remove yourself. Leave the household instead.");
    if (std::find(household.members.begin(), household.members.end(), memberId) == household.members.end()) {
      throw Refusal(404, "That person isn't in your household.");
    }
    User& member = users.at(memberId);
    leaveHousehold(member);
    startHousehold(member);
    return jsonReply(200, familyJson(household, call.userId));
  }

  Reply memberHistory(const Call& call) {
    const Household& household = householdOf(call);
    const std::string& memberId = call.params.at(0);
    if (std::find(household.members.begin(), household.members.end(), memberId) == household.members.end()) {
      throw Refusal(404, "That person isn't in your household.");
    }
    return jsonReply(200, toJsonArray(users.at(memberId).history));
  }

  Reply memberLocations(const Call& call) {
    Json list = Json::array();
    for (const std::string& memberId : householdOf(call).members) {
      const User& member = users.at(memberId);
      if (!member.position) continue;
      list.push_back({{"userId", member.id},
                      {"name", member.name},
                      {"initial", initialOf(member.name)},
                      {"latitude", member.position->latitude},
                      {"longitude", member.position->longitude},
                      {"updatedAt", instantText(member.position->timestampMs)},
                      {"isYou", member.id == call.userId}});
    }
    return jsonReply(200, list);
  }

  Reply geofenceEvents(const Call& call) { return jsonReply(200, toJsonArray(householdOf(call).feed)); }

  // -- handlers: positions and places

  static void checkCoordinates(double latitude, double longitude) {
    if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180) throw Refusal(422, "The position is not on the map.");
  }

  Reply uploadLocation(const Call& call) {
    Body body = call.body();
    Position position{body.number("latitude"), body.number("longitude"), body.optionalNumber("speedMps"),
                      body.optionalInteger("timestampMs").value_or(now())};
    checkCoordinates(position.latitude, position.longitude);
    recordPosition(users.at(call.userId), position);
    return noContent();
  }

  static Place readPlace(const Body& body) {
    Place place;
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

  Place& findPlace(const Call& call) {
    auto& places = householdOf(call).places;
    auto it = findById(places, call.params.at(0));
    if (it == places.end()) throw Refusal(404, "That place no longer exists.");
    return *it;
  }

  Reply listPlaces(const Call& call) { return jsonReply(200, toJsonArray(householdOf(call).places)); }

  Reply createPlace(const Call& call) {
    Place place = readPlace(call.body());
    place.id = newId("p");
    householdOf(call).places.push_back(place);
    return jsonReply(201, toJson(place));
  }

  Reply updatePlace(const Call& call) {
    Place& place = findPlace(call);
    Place changed = readPlace(call.body());
    changed.id = place.id;
    place = changed;
    return jsonReply(200, toJson(place));
  }

  Reply deletePlace(const Call& call) {
    std::string id = findPlace(call).id;
    std::erase_if(householdOf(call).places, [&](const Place& place) { return place.id == id; });
    for (const std::string& memberId : householdOf(call).members) users.at(memberId).insidePlaces.erase(id);
    return noContent();
  }
};

// ---------------------------------------------------------------------------------------------
// Routes

using Handler = Reply (State::*)(const Call&);

struct Route {
  std::string_view method;
  std::string_view pattern;  // ":id" stands for one path parameter
  bool authenticated;
  Handler handler;
};

// Literal paths come before patterns that would also match them ("/groceries/completed").
const Route kRoutes[] = {
    {"POST", "/auth/login", false, &State::login},
    {"POST", "/auth/signup", false, &State::signup},
    {"POST", "/auth/refresh", false, &State::refresh},
    {"POST", "/auth/logout", false, &State::logout},
    {"DELETE", "/account", true, &State::deleteAccount},
    {"GET", "/budget/summary", true, &State::budgetSummary},
    {"GET", "/transactions", true, &State::listTransactions},
    {"POST", "/transactions", true, &State::createTransaction},
    {"GET", "/events", true, &State::listEvents},
    {"POST", "/events", true, &State::createEvent},
    {"GET", "/events/:id", true, &State::getEvent},
    {"PUT", "/events/:id", true, &State::updateEvent},
    {"DELETE", "/events/:id", true, &State::deleteEvent},
    {"GET", "/household", true, &State::getHousehold},
    {"PATCH", "/household", true, &State::renameHousehold},
    {"POST", "/household/invitations", true, &State::createInvite},
    {"POST", "/household/invitations/accept", true, &State::acceptInvite},
    {"POST", "/household/leave", true, &State::leave},
    {"GET", "/household/locations", true, &State::memberLocations},
    {"GET", "/household/geofence-events", true, &State::geofenceEvents},
    {"DELETE", "/household/members/:id", true, &State::removeMember},
    {"GET", "/household/members/:id/history", true, &State::memberHistory},
    {"GET", "/groceries", true, &State::listGroceries},
    {"POST", "/groceries", true, &State::addGrocery},
    {"DELETE", "/groceries", true, &State::clearGroceries},
    {"DELETE", "/groceries/completed", true, &State::clearCompletedGroceries},
    {"PUT", "/groceries/:id", true, &State::updateGrocery},
    {"DELETE", "/groceries/:id", true, &State::deleteGrocery},
    {"POST", "/location", true, &State::uploadLocation},
    {"GET", "/places", true, &State::listPlaces},
    {"POST", "/places", true, &State::createPlace},
    {"PATCH", "/places/:id", true, &State::updatePlace},
    {"DELETE", "/places/:id", true, &State::deletePlace},
};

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

std::string daysFrom(std::chrono::year_month_day date, int days) {
  return dateText(std::chrono::year_month_day(std::chrono::sys_days(date) + std::chrono::days(days)));
}

void seedDemoLists(FakeHouseholdService& fake, const std::string& userId, std::chrono::year_month_day today) {
  fake.addGrocery(userId, "Milk", "2 l");
  fake.addGrocery(userId, "Eggs", "12");
  fake.addGrocery(userId, "Bread");
  fake.addGrocery(userId, "Tomatoes", "1 kg", true);
  fake.addGrocery(userId, "Coffee beans");
  fake.addEvent(userId, "Plumber visit", daysFrom(today, -2), "14:00");
  fake.addEvent(userId, "Dentist", daysFrom(today, 1), "09:30", "Bring the insurance card");
  fake.addEvent(userId, "Parents' evening", daysFrom(today, 3), "18:00");
  fake.addEvent(userId, "Football match", daysFrom(today, 6), "10:00", "Sam plays at home");
  fake.addEvent(userId, "Trip to the coast", daysFrom(today, 10));
}

// Six months of a plausible budget, the current one only up to today.
void seedDemoBudget(FakeHouseholdService& fake, const std::string& userId, std::chrono::year_month_day today) {
  struct Line {
    int day;
    std::int64_t cents;
    const char* type;
    const char* category;
    std::optional<std::string> merchant;
    std::optional<std::string> note;
  };
  const Line lines[] = {
      {1, 420000, "income", "Salary", std::nullopt, std::nullopt},
      {3, 18450, "expense", "Groceries", "Corner Market", std::nullopt},
      {7, 9200, "expense", "Utilities", "City Power", std::nullopt},
      {12, 4500, "expense", "Transport", std::nullopt, std::nullopt},
      {16, 6380, "expense", "Dining", "Harbour Kitchen", "Birthday dinner"},
      {21, 12990, "expense", "Groceries", "Corner Market", std::nullopt},
      {26, 3500, "expense", "Entertainment", std::nullopt, std::nullopt},
  };
  auto todayDay = static_cast<int>(static_cast<unsigned>(today.day()));
  std::string currentMonth = dateText(today).substr(0, 7);
  for (int back = kTrendMonths - 1; back >= 0; --back) {
    std::string month = shiftMonth(currentMonth, -back);
    for (const Line& line : lines) {
      if (back == 0 && line.day > todayDay) continue;
      bool expense = std::string_view(line.type) == "expense";
      std::int64_t cents = line.cents + (expense ? (back * 731) % 2000 : 0);
      fake.addTransaction(userId, {cents, line.type, line.category, line.merchant, month + "-" + padded(line.day, 2), line.note});
    }
  }
}

// Positions are reported in time order, so the arrivals and departures read as a day's story.
void seedDemoMap(FakeHouseholdService& fake, const FakeDemoUsers& users, std::int64_t now) {
  constexpr std::int64_t kHour = 60 * 60 * 1000;
  const std::string& alex = users.ownerId;
  const std::string& sam = users.otherMemberIds.at(0);
  const std::string& noor = users.otherMemberIds.at(1);
  fake.addPlace(alex, {"Home", "12 Orchard Lane", 38.7139, -9.1394, 120});
  fake.addPlace(alex, {"School", "40 Park Road", 38.7267, -9.1500, 200});
  fake.addPlace(alex, {"Office", std::nullopt, 38.7370, -9.1427, 150});
  fake.reportLocation(noor, 38.7371, -9.1429, now - 5 * kHour);
  fake.reportLocation(sam, 38.7140, -9.1392, now - 3 * kHour);
  fake.reportLocation(sam, 38.7266, -9.1502, now - 2 * kHour);
  fake.reportLocation(noor, 38.7138, -9.1396, now - kHour);
  fake.reportLocation(alex, 38.7369, -9.1425, now - kHour / 2);
}

struct InjectedFailure {
  std::string method;
  std::string path;
  int remaining = 0;
  int status = 500;
  std::string body;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

struct FakeHouseholdService::Impl {
  std::string basePath;
  httplib::Server server;
  std::thread thread;
  int port = -1;

  mutable std::mutex mutex;
  mutable std::condition_variable logged;
  State state;
  std::vector<InjectedFailure> failures;
  std::vector<FakeRequestRecord> log;

  void serve(const httplib::Request& request, httplib::Response& response);
  Reply answer(const httplib::Request& request, const std::string& path);
  Reply run(const Route& route, Call call);
  std::optional<Reply> takeFailure(const std::string& method, const std::string& path);
};

void FakeHouseholdService::Impl::serve(const httplib::Request& request, httplib::Response& response) {
  auto queryStart = request.target.find('?');
  std::string path = request.target.substr(0, queryStart);
  std::string query = queryStart == std::string::npos ? "" : request.target.substr(queryStart + 1);
  bool underBase = path.compare(0, basePath.size(), basePath) == 0 && path.size() > basePath.size() && path[basePath.size()] == '/';
  if (underBase) path.erase(0, basePath.size());
  Reply reply = underBase ? answer(request, path) : refusalReply(Refusal(404, "Not found."));

  response.status = reply.status;
  for (const auto& [name, value] : reply.headers) response.set_header(name, value);
  if (reply.body) response.set_content(reply.body->dump(), "application/json");
  {
    std::lock_guard lock(mutex);
    log.push_back({request.method, path, query, bearerToken(request).has_value(), reply.status});
  }
  logged.notify_all();
}

Reply FakeHouseholdService::Impl::answer(const httplib::Request& request, const std::string& path) {
  std::lock_guard lock(mutex);
  if (auto failure = takeFailure(request.method, path)) return *failure;
  auto segments = pathSegments(path);
  if (!segments) return refusalReply(Refusal(400, "The address is malformed."));
  bool knownPath = false;
  std::vector<std::string> params;
  for (const Route& route : kRoutes) {
    if (!matches(route.pattern, *segments, params)) continue;
    knownPath = true;
    if (route.method == request.method) return run(route, Call{request, std::move(params), {}});
  }
  if (knownPath) return refusalReply(Refusal(405, "Method not allowed."));
  return refusalReply(Refusal(404, "Not found."));
}

Reply FakeHouseholdService::Impl::run(const Route& route, Call call) {
  try {
    if (route.authenticated) {
      auto userId = state.authenticate(call.request);
      if (!userId) return challenge();
      call.userId = *userId;
    }
    return (state.*route.handler)(call);
  } catch (const Refusal& refusal) {
    return refusalReply(refusal);
  } catch (const std::exception&) {
    return refusalReply(Refusal(500, ""));
  }
}

std::optional<Reply> FakeHouseholdService::Impl::takeFailure(const std::string& method, const std::string& path) {
  for (auto it = failures.begin(); it != failures.end(); ++it) {
    if (it->path != path || (!it->method.empty() && it->method != method)) continue;
    Reply reply{it->status, std::nullopt, {}};
    if (!it->body.empty()) {
      Json body = Json::parse(it->body, nullptr, false);
      reply.body = body.is_discarded() ? Json(it->body) : body;
    }
    if (--it->remaining <= 0) failures.erase(it);
    return reply;
  }
  return std::nullopt;
}

FakeHouseholdService::FakeHouseholdService() : FakeHouseholdService(Options{}) {}

FakeHouseholdService::FakeHouseholdService(Options options) : impl_(std::make_unique<Impl>()) {
  // A client that hangs up mid-answer must fail the server's write, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  Impl& impl = *impl_;
  impl.basePath = options.basePath;
  while (!impl.basePath.empty() && impl.basePath.back() == '/') impl.basePath.pop_back();
  if (!impl.basePath.empty() && impl.basePath.front() != '/') impl.basePath.insert(0, "/");
  impl.state.clock = options.clock ? options.clock : SystemClock::shared();

  // Idle kept-alive connections are dropped soon, so stopping never waits long for them.
  impl.server.set_keep_alive_timeout(1);
  impl.server.set_tcp_nodelay(true);
  impl.server.set_payload_max_length(kMaxBodyBytes);
  // The library's default also sets SO_REUSEPORT, which would let a second fake share the port
  // and split the requests between two unrelated states; a busy port must fail instead.
  impl.server.set_socket_options([](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  auto serve = [&impl](const httplib::Request& request, httplib::Response& response) { impl.serve(request, response); };
  impl.server.Get(".*", serve).Post(".*", serve).Put(".*", serve).Patch(".*", serve).Delete(".*", serve);

  if (options.port == 0) {
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
  } else if (impl.server.bind_to_port("127.0.0.1", options.port)) {
    impl.port = options.port;
  }
  if (impl.port <= 0) throw std::runtime_error("the fake household service could not listen on 127.0.0.1:" + std::to_string(options.port));
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  // stop() only takes effect once the server runs, so the destructor must not come before that.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!impl.server.is_running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      impl.server.stop();
      impl.thread.join();
      throw std::runtime_error("the fake household service did not start");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

FakeHouseholdService::~FakeHouseholdService() {
  impl_->server.stop();
  impl_->thread.join();
}

int FakeHouseholdService::port() const { return impl_->port; }

std::string FakeHouseholdService::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + impl_->basePath;
}

std::string FakeHouseholdService::addUser(const std::string& email, const std::string& password, const std::string& name) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->state.findUserByEmail(email)) throw std::invalid_argument("a user with that e-mail exists already");
  return impl_->state.createUser(trim(email), password, name);
}

void FakeHouseholdService::joinHousehold(const std::string& userId, const std::string& householdOfUserId) {
  std::lock_guard lock(impl_->mutex);
  State& state = impl_->state;
  User& host = state.seededUser(householdOfUserId);
  state.moveInto(state.seededUser(userId), state.householdOf(host));
}

void FakeHouseholdService::renameHousehold(const std::string& userId, const std::string& name) {
  std::lock_guard lock(impl_->mutex);
  impl_->state.householdOf(impl_->state.seededUser(userId)).name = name;
}

std::string FakeHouseholdService::addGrocery(const std::string& userId, const std::string& name, const std::string& quantity,
                                             bool checked) {
  std::lock_guard lock(impl_->mutex);
  State& state = impl_->state;
  Household& household = state.householdOf(state.seededUser(userId));
  household.groceries.push_back({state.newId("g"), name, quantity, checked});
  return household.groceries.back().id;
}

std::string FakeHouseholdService::addEvent(const std::string& userId, const std::string& title, const std::string& date,
                                           const std::string& time, const std::string& notes) {
  std::lock_guard lock(impl_->mutex);
  State& state = impl_->state;
  Household& household = state.householdOf(state.seededUser(userId));
  household.events.push_back({state.newId("e"), title, date, time, notes});
  return household.events.back().id;
}

std::string FakeHouseholdService::addTransaction(const std::string& userId, const FakeTransactionSeed& seed) {
  std::lock_guard lock(impl_->mutex);
  State& state = impl_->state;
  Household& household = state.householdOf(state.seededUser(userId));
  std::string id = state.newId("t");
  household.transactions.push_back({id, seed.amountCents, seed.type, seed.category, seed.merchant, seed.occurredOn, seed.note, state.lastId});
  return id;
}

std::string FakeHouseholdService::addPlace(const std::string& userId, const FakePlaceSeed& seed) {
  std::lock_guard lock(impl_->mutex);
  State& state = impl_->state;
  Household& household = state.householdOf(state.seededUser(userId));
  household.places.push_back({state.newId("p"), seed.name, seed.address, seed.latitude, seed.longitude, seed.radiusMeters});
  return household.places.back().id;
}

void FakeHouseholdService::reportLocation(const std::string& userId, double latitude, double longitude, std::int64_t timestampMs) {
  std::lock_guard lock(impl_->mutex);
  impl_->state.recordPosition(impl_->state.seededUser(userId), {latitude, longitude, std::nullopt, timestampMs});
}

FakeTokenPair FakeHouseholdService::issueTokens(const std::string& email) {
  std::lock_guard lock(impl_->mutex);
  User* user = impl_->state.findUserByEmail(email);
  if (!user) throw std::invalid_argument("no user with that e-mail");
  return impl_->state.issueTokens(user->id);
}

std::optional<std::string> FakeHouseholdService::userIdOf(const std::string& email) const {
  std::lock_guard lock(impl_->mutex);
  User* user = impl_->state.findUserByEmail(email);
  if (!user) return std::nullopt;
  return user->id;
}

void FakeHouseholdService::expireAccessTokens(const std::string& email) {
  std::lock_guard lock(impl_->mutex);
  User* user = impl_->state.findUserByEmail(email);
  if (!user) throw std::invalid_argument("no user with that e-mail");
  for (auto& [token, grant] : impl_->state.accessTokens) {
    if (grant.userId == user->id) grant.expired = true;
  }
}

void FakeHouseholdService::failNext(const std::string& method, const std::string& path, int count, int status, const std::string& body) {
  if (count <= 0) return;
  std::lock_guard lock(impl_->mutex);
  impl_->failures.push_back({method, path, count, status, body});
}

std::vector<FakeRequestRecord> FakeHouseholdService::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->log;
}

void FakeHouseholdService::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->log.clear();
}

bool FakeHouseholdService::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->logged.wait_for(lock, timeout, [&] { return impl_->log.size() >= count; });
}

FakeDemoUsers FakeHouseholdService::seedDemo(const std::string& password) {
  std::chrono::year_month_day today;
  std::int64_t now = 0;
  {
    std::lock_guard lock(impl_->mutex);
    today = impl_->state.today();
    now = impl_->state.now();
  }
  FakeDemoUsers users;
  users.ownerId = addUser("demo@example.com", password, "Alex Rivera");
  for (const auto& [email, name] : {std::pair{"sam@example.com", "Sam Rivera"}, std::pair{"noor@example.com", "Noor Rivera"}}) {
    users.otherMemberIds.push_back(addUser(email, password, name));
    joinHousehold(users.otherMemberIds.back(), users.ownerId);
  }
  renameHousehold(users.ownerId, "The Rivera household");
  seedDemoLists(*this, users.ownerId, today);
  seedDemoBudget(*this, users.ownerId, today);
  seedDemoMap(*this, users, now);
  return users;
}

}  // namespace pelmora::testing
