#pragma once

#include "server/api/Credentials.h"
#include "server/api/EmailAddress.h"
#include "server/api/GuessLimiter.h"
#include "server/storage/IdBlocks.h"
#include "server/storage/StorageCounter.h"
#include "server/storage/StorageGauge.h"

#include "platform/time/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::server {

class Database;

struct UserRecord {
  std::int64_t id = 0;
  std::string email;
  std::string passwordHash;
  std::string name;
  std::int64_t householdId = 0;
};

struct HouseholdRecord {
  std::int64_t id = 0;
  std::string name;
  std::int64_t ownerId = 0;
};

struct MemberRecord {
  std::int64_t userId = 0;
  std::string name;
};

struct TokenPair {
  std::string accessToken;
  std::string refreshToken;
};

struct InviteRecord {
  std::string code;
  std::int64_t householdId = 0;
  std::int64_t expiresAtMs = 0;
};

// Each record a member can change carries its state: `version` starts at 1 and grows by one with
// every change, so a change made from an older copy can be told from one made from this one.
struct GroceryRecord {
  std::int64_t id = 0;
  std::string name;
  std::string quantity;
  bool checked = false;
  std::int64_t version = 1;
};

struct EventRecord {
  std::int64_t id = 0;
  std::string title;
  std::string date;
  std::string time;
  std::string notes;
  std::int64_t version = 1;
};

struct TransactionRecord {
  std::int64_t id = 0;
  std::int64_t amountCents = 0;
  std::string type;
  std::string category;
  std::optional<std::string> merchant;
  std::string occurredOn;
  std::optional<std::string> note;
};

struct PlaceRecord {
  std::int64_t id = 0;
  std::string name;
  std::optional<std::string> address;
  double latitude = 0;
  double longitude = 0;
  int radiusMeters = 150;
  std::int64_t version = 1;
};

struct PositionRecord {
  double latitude = 0;
  double longitude = 0;
  std::optional<double> speedMps;
  std::int64_t timestampMs = 0;
};

struct MemberPosition {
  std::int64_t userId = 0;
  std::string name;
  PositionRecord position;
};

struct GeofenceRecord {
  std::int64_t id = 0;
  std::int64_t userId = 0;
  std::string memberName;
  std::int64_t placeId = 0;
  std::string placeName;
  std::string type;  // "enter" or "exit"
  std::int64_t occurredAtMs = 0;
};

struct MonthTotals {
  std::int64_t spentCents = 0;
  std::int64_t incomeCents = 0;
};

struct CategorySpend {
  std::string category;
  std::int64_t spentCents = 0;
};

struct TokenLifetimes {
  std::int64_t accessMs = 15LL * 60 * 1000;
  std::int64_t refreshMs = 30LL * 24 * 60 * 60 * 1000;
};

// The kinds of rows a household keeps a bounded number of.
enum class HouseholdRows { Groceries, Events, Transactions, Places };

// Takes the records of a list read a row at a time, each in turn: the record it is given is read into
// again for the next row, so it keeps what it needs of it before it returns.
template <class Record>
using EachRecord = std::function<void(const Record&)>;

// What the stores on every connection to one data file share: the ids handed out ahead of the
// file's counters, and the room it has. The ids are the one writer's, used only in write
// transactions under the service's write lock; whoever rolls back a write transaction on a store
// forgets the blocks of ids (ids.forget()). The room is counted on a file from a thread of its own
// (see StorageCounter), started by the first store on the file.
struct StoreLedger {
  // Zero or below: no ceiling. `beforeCount` runs before each count of the file (tests).
  explicit StoreLedger(std::int64_t storageCeilingBytes, std::function<void()> beforeCount = {})
      : room(storageCeilingBytes), beforeCount_(std::move(beforeCount)) {}

  // Starts counting the file at `path` away from the writer; once, whoever calls.
  void countFile(const std::string& path, std::function<std::int64_t()> nowMs);
  // Tells the counter to look at once whether a count is due.
  void pokeCounter();

  IdBlocks ids;
  StorageGauge room;

 private:
  std::function<void()> beforeCount_;
  std::once_flag counterStarted_;
  std::unique_ptr<StorageCounter> counter_;  // after `room`, which it counts for: stopped first
};

// Every record of the household service, in one SQLite database. Each member is one or a few
// prepared statements; the caller holds the database's lock and its transaction. Ids are row
// numbers, never given twice; every query of household content is scoped by the household's id,
// so no record of one household is ever read or changed through another.
// Past the ledger's ceiling of data in the file, what adds data (an account, a grocery item, an
// event, a transaction, a place, a position, an edit that makes a record larger as stored) is
// refused with 507; reads, other changes, deletes and sign-ins go on. Every write tells the
// ledger's gauge what it stores, so that the gauge's bound holds whatever the order of writes.
// The lists (members, groceries, events, eventsFrom, transactions, spendingByCategory, places,
// history, memberPositions, geofenceEvents) count the rows they read and the room they keep on the
// thread's answer meter, when one is in place (see AnswerMemory) and they run outside a write
// transaction. A meter without room stops such a read part-way by throwing its Refusal (a 503 with
// the meter's text); nothing is changed, the caller gets that Refusal as thrown and ends its
// transaction (Database::transaction rolls it back), and may read again once there is room.
// Inside a write transaction nothing is counted, so no write ends in the meter's 503. The long
// lists can also be read a row at a time (those that take an EachRecord), for an answer written
// as they are read: they keep nothing, so they count nothing; what is made of them counts itself.
class HouseholdStore final {
 public:
  HouseholdStore(Database& db, std::shared_ptr<const Clock> clock, TokenLifetimes lifetimes,
                 std::shared_ptr<StoreLedger> ledger);

  std::int64_t now() const;
  // Refuses (507) a write that would store `bytes` more past the ceiling: a new record, or an edit
  // that makes one larger.
  void requireSpace(std::int64_t bytes);
  // What the file keeps of a household's record: its row and its index entries, as stored (text
  // as its UTF-8 bytes, whatever its JSON form takes).
  static std::int64_t storedBytes(std::int64_t householdId, const GroceryRecord& item);
  static std::int64_t storedBytes(std::int64_t householdId, const EventRecord& event);
  static std::int64_t storedBytes(std::int64_t householdId, const TransactionRecord& transaction);
  static std::int64_t storedBytes(std::int64_t householdId, const PlaceRecord& place);
  // Refuses (507) past the ceiling an edit that makes the record larger as stored.
  template <class Record>
  void requireSpaceToReplace(std::int64_t householdId, const Record& stored, const Record& changed) {
    std::int64_t growth = storedBytes(householdId, changed) - storedBytes(householdId, stored);
    if (growth > 0) requireSpace(growth);
  }

  // Accounts and households. Every user always belongs to exactly one household.
  bool hasUsers();
  // The account known by the address in its normalised form, or by the form an account made
  // before normalisation was stored under.
  std::optional<UserRecord> userByEmail(const EmailAddress::Forms& address);
  std::optional<UserRecord> userByEmail(const std::string& email) { return userByEmail(EmailAddress::forms(email)); }
  std::optional<UserRecord> user(std::int64_t userId);
  // A new user in a household of their own; throws DatabaseError (constraint) for a taken e-mail.
  std::int64_t createUser(const EmailAddress::Forms& address, const std::string& passwordHash, const std::string& name);
  std::int64_t createUser(const std::string& email, const std::string& passwordHash, const std::string& name) {
    return createUser(EmailAddress::forms(email), passwordHash, name);
  }
  void deleteUser(std::int64_t userId);
  HouseholdRecord household(std::int64_t householdId);
  // In the order they joined.
  std::vector<MemberRecord> members(std::int64_t householdId);
  // Refuses (507) past the ceiling a new name that makes the household's row larger.
  void requireSpaceToRename(const HouseholdRecord& household, const std::string& name);
  void renameHousehold(std::int64_t householdId, const std::string& name);
  // Moves the user into `householdId`; the household left behind passes to its longest-standing
  // member, or goes with its contents when nobody is left. Its open invitations end either way:
  // a code handed out before someone was removed or left must not let them back in.
  void moveInto(std::int64_t userId, std::int64_t householdId);
  // Moves the user into a fresh household of their own.
  void startHousehold(std::int64_t userId);

  // Tokens: only their hashes are stored. One sign-in is one grant; renewals stay in it. An
  // account keeps its `kMaxSignIns` most recently used sign-ins (a new one ends the oldest), and a
  // sign-in its two newest access tokens, so that nothing an account piles up slows its renewals.
  static constexpr int kMaxSignIns = 20;
  TokenPair issueTokens(std::int64_t userId);
  std::optional<std::int64_t> authenticate(const TokenHash& accessToken);
  // `pair` (an account and the source it signed in from) of account `userId` signed in at `atMs`,
  // for the sign-in limits; pairs older than `forgetBeforeMs` and the oldest past `most` go.
  // Counted like the sign-in's tokens, so the gauge's bound holds through sign-ins too.
  void rememberSource(const GuessKey& pair, std::int64_t userId, std::int64_t atMs, std::int64_t forgetBeforeMs,
                      std::size_t most);
  // The user a refresh token that is still valid belongs to; reads only.
  std::optional<std::int64_t> refreshTokenHolder(const TokenHash& refreshToken);
  // The refresh token's user and a new pair of the same grant; the old refresh token is gone.
  std::optional<std::pair<std::int64_t, TokenPair>> rotate(const TokenHash& refreshToken);
  // Ends the sign-in that `token` (access or refresh) belongs to.
  void revokeGrantOf(const TokenHash& token);
  void expireAccessTokens(std::int64_t userId);

  // A household keeps its `kMaxInvitations` newest open codes; a new one ends the oldest.
  static constexpr int kMaxInvitations = 10;
  InviteRecord createInvite(std::int64_t householdId, std::int64_t lifetimeMs);
  std::optional<InviteRecord> invite(const std::string& code);

  // How many rows of a kind the household keeps.
  std::int64_t rowCount(HouseholdRows kind, std::int64_t householdId);

  std::vector<GroceryRecord> groceries(std::int64_t householdId);
  void groceries(std::int64_t householdId, const EachRecord<GroceryRecord>& each);
  std::optional<GroceryRecord> grocery(std::int64_t householdId, std::int64_t id);
  GroceryRecord addGrocery(std::int64_t householdId, const std::string& name, const std::string& quantity,
                           bool checked);
  void updateGrocery(std::int64_t householdId, const GroceryRecord& item);
  void deleteGrocery(std::int64_t householdId, std::int64_t id);
  void clearCheckedGroceries(std::int64_t householdId);
  void clearGroceries(std::int64_t householdId);

  // Ordered by date, then time (all-day first), then when they were added.
  std::vector<EventRecord> events(std::int64_t householdId);
  void events(std::int64_t householdId, const EachRecord<EventRecord>& each);
  // Events from `firstDate` on, those of that date timed before `firstTime` left out.
  std::vector<EventRecord> eventsFrom(std::int64_t householdId, const std::string& firstDate,
                                      const std::string& firstTime, int limit);
  void eventsFrom(std::int64_t householdId, const std::string& firstDate, const std::string& firstTime, int limit,
                  const EachRecord<EventRecord>& each);
  std::optional<EventRecord> event(std::int64_t householdId, std::int64_t id);
  EventRecord addEvent(std::int64_t householdId, EventRecord event);
  void updateEvent(std::int64_t householdId, const EventRecord& event);
  void deleteEvent(std::int64_t householdId, std::int64_t id);

  // Newest first; an empty month means every month, a limit below 1 no limit.
  std::vector<TransactionRecord> transactions(std::int64_t householdId, const std::string& month, int limit);
  void transactions(std::int64_t householdId, const std::string& month, int limit,
                    const EachRecord<TransactionRecord>& each);
  TransactionRecord addTransaction(std::int64_t householdId, TransactionRecord transaction);
  MonthTotals monthTotals(std::int64_t householdId, const std::string& month);
  // Spending by category, largest first, ties by name.
  std::vector<CategorySpend> spendingByCategory(std::int64_t householdId, const std::string& month);

  std::vector<PlaceRecord> places(std::int64_t householdId);
  void places(std::int64_t householdId, const EachRecord<PlaceRecord>& each);
  std::optional<PlaceRecord> place(std::int64_t householdId, std::int64_t id);
  PlaceRecord addPlace(std::int64_t householdId, PlaceRecord place);
  void updatePlace(std::int64_t householdId, const PlaceRecord& place);
  void deletePlace(std::int64_t householdId, std::int64_t id);

  // Keeps the position in the user's history, marked with their household of the moment, and
  // records arrivals and departures at the household's places. A household sees only the
  // positions its members recorded while members of it.
  void recordPosition(std::int64_t userId, const PositionRecord& position);
  std::vector<PositionRecord> history(std::int64_t householdId, std::int64_t userId);
  std::vector<MemberPosition> memberPositions(std::int64_t householdId);
  // Newest first.
  std::vector<GeofenceRecord> geofenceEvents(std::int64_t householdId);

 private:
  struct Crossing {
    std::int64_t placeId;
    std::string placeName;
    bool arriving;
  };

  void leaveHousehold(std::int64_t userId, std::int64_t householdId);
  void insertToken(const std::string& token, std::int64_t userId, int kind, const std::string& grant,
                   std::int64_t lifetimeMs);
  TokenPair issueTokens(std::int64_t userId, const std::string& grant);
  void appendToHistory(const UserRecord& member, const PositionRecord& position);
  std::vector<Crossing> crossings(const UserRecord& member, const PositionRecord& position);
  void recordCrossing(const UserRecord& member, const Crossing& crossing, std::int64_t occurredMs);
  void trimFeed(std::int64_t householdId);
  // The bytes of the file's pages in use.
  std::int64_t bytesInUse();
  // Data stored by a write that goes ahead past the ceiling too.
  void grew(std::int64_t bytes) { ledger_->room.grew(bytes); }
  // The next id of a table that counts its ids.
  std::int64_t newId(std::string_view table);
  // Inserts a row of a table that counts its ids with `insert`, which takes the new id as ?1 and
  // `args` after it; returns the id.
  template <class... Args>
  std::int64_t insertCounted(std::string_view table, std::string_view insert, const Args&... args);

  Database& db_;
  std::shared_ptr<const Clock> clock_;
  TokenLifetimes lifetimes_;
  std::shared_ptr<StoreLedger> ledger_;
};

}  // namespace pelmora::server
