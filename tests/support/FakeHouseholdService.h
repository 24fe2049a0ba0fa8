#pragma once

#include "platform/time/Clock.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::testing {

struct FakeTokenPair {
  std::string accessToken;
  std::string refreshToken;
};

// One request as the fake saw it. Deliberately no bodies and no header values: they carry
// passwords and tokens.
struct FakeRequestRecord {
  std::string method;
  std::string path;        // below the base path (the whole path outside it), percent-encoding as sent, no query
  std::string query;       // the text after "?", or empty
  bool hadBearer = false;  // an "Authorization: Bearer ..." header, valid or not
  int status = 0;          // what the fake answered
};

struct FakeTransactionSeed {
  std::int64_t amountCents = 0;
  std::string type = "expense";
  std::string category;
  std::optional<std::string> merchant;
  std::string occurredOn;  // "YYYY-MM-DD"
  std::optional<std::string> note;
};

// An event as the service keeps it: the time is empty for an all-day event.
struct FakeEventRecord {
  std::string title;
  std::string date;  // "YYYY-MM-DD"
  std::string time;  // "HH:MM", or empty
  std::string notes;
};

struct FakePlaceSeed {
  std::string name;
  std::optional<std::string> address;
  double latitude = 0;
  double longitude = 0;
  int radiusMeters = 150;
};

struct FakeDemoUsers {
  std::string ownerId;  // demo@example.com
  std::vector<std::string> otherMemberIds;
};

// A stateful in-memory stand-in for the whole remote household service: accounts and token
// pairs, households with their members and invitations, budget, calendar, groceries, places,
// positions and arrival/departure events. It serves real HTTP on 127.0.0.1 from threads of its
// own between construction and destruction, under a base path ("/api/v1" unless told otherwise),
// so a client's base URL is baseUrl(). Every authenticated route answers a missing, unknown or
// expired bearer token with 401 and a "WWW-Authenticate: Bearer" challenge. Failed answers carry
// {"error": text} where a screen may show the text.
//
// Every user always belongs to exactly one household: signing up creates one, and leaving,
// being removed or joining another moves the user into a fresh or the joined household.
// All members and hooks are safe to call from any thread while the server runs.
class FakeHouseholdService final {
 public:
  struct Options {
    int port = 0;  // 0: an ephemeral port
    std::string basePath = "/api/v1";
    std::shared_ptr<const Clock> clock;  // the system clock when empty
  };

  FakeHouseholdService();
  explicit FakeHouseholdService(Options options);
  // Stops serving and waits (bounded) for the server's threads.
  ~FakeHouseholdService();
  FakeHouseholdService(const FakeHouseholdService&) = delete;
  FakeHouseholdService& operator=(const FakeHouseholdService&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>" followed by the base path.
  std::string baseUrl() const;

  // Seeding. Each returns the new record's id; `userId` names whose household receives it.
  // Unknown ids throw std::invalid_argument.
  std::string addUser(const std::string& email, const std::string& password, const std::string& name);
  // Moves `userId` into the household of `householdOfUserId` as a plain member.
  void joinHousehold(const std::string& userId, const std::string& householdOfUserId);
  // Moves `userId` into a fresh household of their own, as the owner removing them does.
  void startHousehold(const std::string& userId);
  void renameHousehold(const std::string& userId, const std::string& name);
  std::string addGrocery(const std::string& userId, const std::string& name, const std::string& quantity = "",
                         bool checked = false);
  std::string addEvent(const std::string& userId, const std::string& title, const std::string& date,
                       const std::string& time = "", const std::string& notes = "");
  std::string addTransaction(const std::string& userId, const FakeTransactionSeed& transaction);
  std::string addPlace(const std::string& userId, const FakePlaceSeed& place);
  // As if the user's device had uploaded this position (arrivals and departures included).
  void reportLocation(const std::string& userId, double latitude, double longitude, std::int64_t timestampMs);
  // A fresh token pair, as a sign-in would give; for seeding a stored session.
  FakeTokenPair issueTokens(const std::string& email);
  std::optional<std::string> userIdOf(const std::string& email) const;
  // What the user's household holds now: its events by date, its transactions newest first.
  std::vector<FakeEventRecord> events(const std::string& userId) const;
  std::vector<FakeTransactionSeed> transactions(const std::string& userId) const;
  // A household with three members, places, positions, events, groceries and a budget, all
  // dated around today. The members sign in as demo@example.com, sam@example.com and
  // noor@example.com with `password`.
  FakeDemoUsers seedDemo(const std::string& password);

  // Test hooks.
  // Every access token issued to the user so far is refused from now on; refresh tokens still work.
  void expireAccessTokens(const std::string& email);
  // The next `count` requests with this method ("" for any) and path (below the base path,
  // without the query, exactly as sent) are answered with `status` and `body` and nothing else.
  void failNext(const std::string& method, const std::string& path, int count, int status,
                const std::string& body = "");
  std::vector<FakeRequestRecord> requests() const;
  void clearRequests();
  bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelmora::testing
