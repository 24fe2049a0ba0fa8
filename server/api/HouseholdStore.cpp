/*
 * Keeps every household's data in the database: accounts and membership, tokens, invitations,
 * groceries, events, transactions, places, position history and the feed of arrivals and
 * departures. Before a write that adds data, the store estimates the bytes its rows and index
 * entries will take and asks the StoreLedger's gauge through requireSpace, which refuses with 507
 * when there is no room. Writes whose growth follows from another write report it through grew.
 * Ids come from per-table blocks through newId, and insertCounted inserts once more after a
 * primary-key clash. Lists are read whole by readAll, which charges AnswerMemory outside write
 * transactions, or a row at a time by readEach into one reused record.
 */
#include "server/api/HouseholdStore.h"

#include "server/api/AnswerMemory.h"
#include "server/api/Credentials.h"
#include "server/api/EmailAddress.h"
#include "server/api/GeoDistance.h"
#include "server/api/MemberSources.h"
#include "server/api/Reply.h"
#include "server/api/WireText.h"
#include "server/storage/Database.h"
#include "server/storage/StoredSize.h"

#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_set>

namespace pelmora::server {

namespace {

// Values of the tokens table's kind column. Only access tokens authenticate a request, and only
// refresh tokens rotate into a new pair.
constexpr int kAccess = 0;
constexpr int kRefresh = 1;
// Positions kept per member. appendToHistory deletes every older one after each insert.
constexpr int kHistoryLimit = 200;
// Crossings kept per household in the feed. trimFeed deletes older ones after each upload.
constexpr int kFeedLimit = 50;
// What an edit of a member's household and join time, and of a household's owner, may add to their
// rows and index entries: the integers each grow by at most 8 bytes.
constexpr std::int64_t kMoveBytes = 4 * 8;
constexpr std::int64_t kOwnerChangeBytes = 8;
// Stands for an id or a count not known before a row is written: the most any takes.
constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

// A blank or all-space name falls back to the part of the email before its first '@'. An email
// with no '@' is kept whole, because find returns npos and substr then takes everything.
std::string displayNameFor(const std::string& name, const std::string& email) {
  std::string trimmed = trim(name);
  return trimmed.empty() ? email.substr(0, email.find('@')) : trimmed;
}

// "Member" gives "Member's household". Both createUser and startHousehold name a new household
// this way.
std::string defaultHouseholdName(const std::string& memberName) { return memberName + "'s household"; }

// Each record's columns in the order its reader takes them, followed by its table.
constexpr std::string_view kUserColumns = "SELECT id, email, password_hash, name, household_id FROM users ";
constexpr std::string_view kGroceryColumns = "SELECT id, name, quantity, checked, version FROM groceries ";
constexpr std::string_view kEventColumns = "SELECT id, title, date, time, notes, version FROM events ";
constexpr std::string_view kTransactionColumns =
    "SELECT id, amount_cents, type, category, merchant, occurred_on, note FROM transactions ";
constexpr std::string_view kPlaceColumns =
    "SELECT id, name, address, latitude, longitude, radius_meters, version FROM places ";
constexpr std::string_view kPositionColumns = "SELECT latitude, longitude, speed_mps, timestamp_ms FROM positions ";

// The days of the month ?2 ("2024-03"), whatever day numbers the stored dates carry.
constexpr std::string_view kInMonth = "occurred_on BETWEEN ?2 || '-00' AND ?2 || '-99'";

// Joins up to four pieces. Reserving their total length first means none of the appends
// reallocates.
std::string sql(std::string_view first, std::string_view second, std::string_view third = {},
                std::string_view fourth = {}) {
  std::string text;
  text.reserve(first.size() + second.size() + third.size() + fourth.size());
  return text.append(first).append(second).append(third).append(fourth);
}

// A record's version is counted as the widest integer the file keeps, whatever it is now: the row
// grows by a byte now and then as its version climbs, and a change that only does that (a check
// past the ceiling) must not count as one that adds data.
constexpr std::int64_t kWidestVersion = std::numeric_limits<std::int64_t>::max();

// The positions match kUserColumns: id, email, password_hash, name, household_id.
UserRecord readUser(Statement& row) { return {row.integer(0), row.text(1), row.text(2), row.text(3), row.integer(4)}; }

// The records read most, each into a record that is read into again row after row: its texts keep
// their room, so that a long list read a row at a time allocates next to nothing.
void readGrocery(Statement& row, GroceryRecord& item) {
  item.id = row.integer(0);
  row.text(1, item.name);
  row.text(2, item.quantity);
  // checked is stored as an integer, and any non-zero value reads as true.
  item.checked = row.integer(3) != 0;
  item.version = row.integer(4);
}

void readEvent(Statement& row, EventRecord& event) {
  event.id = row.integer(0);
  row.text(1, event.title);
  row.text(2, event.date);
  row.text(3, event.time);
  row.text(4, event.notes);
  event.version = row.integer(5);
}

void readTransaction(Statement& row, TransactionRecord& transaction) {
  transaction.id = row.integer(0);
  transaction.amountCents = row.integer(1);
  row.text(2, transaction.type);
  row.text(3, transaction.category);
  row.optionalText(4, transaction.merchant);
  row.text(5, transaction.occurredOn);
  row.optionalText(6, transaction.note);
}

void readPlace(Statement& row, PlaceRecord& place) {
  place.id = row.integer(0);
  row.text(1, place.name);
  row.optionalText(2, place.address);
  place.latitude = row.real(3);
  place.longitude = row.real(4);
  place.radiusMeters = static_cast<int>(row.integer(5));
  place.version = row.integer(6);
}

// Reads four columns starting at `first`. History reads them from column 0, and memberPositions
// reads them from column 2, after the member's id and name.
PositionRecord readPosition(Statement& row, int first) {
  return {row.real(first), row.real(first + 1), row.optionalReal(first + 2), row.integer(first + 3)};
}

// A row as a record, by a reader that returns it or one that reads into a record it is given.
template <class Record, class Read>
Record readRow(Statement& row, Read& read) {
  // The reader is chosen at compile time. One that takes (Statement&, Record&), such as
  // readGrocery, fills a default-constructed record. One that returns the record, such as readUser
  // or a lambda, is simply called.
  if constexpr (std::is_invocable_v<Read&, Statement&, Record&>) {
    Record record;
    read(row, record);
    return record;
  } else {
    return read(row);
  }
}

// A list read whole counts toward the memory answers take while they are made (see
// AnswerMemory): the room the vector keeps for its records, and their texts. Not under the write
// lock, where waiting for room would hold up every write: what a write reads is small.
template <class Record, class Read>
std::vector<Record> readAll(Statement& rows, Read read) {
  std::vector<Record> records;
  const bool counted = !rows.inWriteTransaction();
  while (rows.next()) {
    // Only growth is charged. When push_back reallocates from 4 to 8 records, the charge is 4 *
    // sizeof(Record) plus the row's bytes. A push that fits the capacity already held charges only
    // rowBytes.
    const std::size_t capacity = records.capacity();
    records.push_back(readRow<Record>(rows, read));
    if (counted) AnswerMemory::taken((records.capacity() - capacity) * sizeof(Record) + rows.rowBytes());
  }
  return records;
}

// A list read a row at a time into one record, which `each` sees in turn: nothing is kept here,
// so nothing is counted; whatever `each` keeps of it counts for itself.
template <class Record, class Read>
void readEach(Statement& rows, Read read, const EachRecord<Record>& each) {
  // One record lives for the whole loop and is refilled by every row. A callback that keeps
  // anything must copy it out, because the next row overwrites it.
  Record record;
  while (rows.next()) {
    read(rows, record);
    each(record);
  }
}

template <class Record, class Read>
std::optional<Record> readOne(Statement& rows, Read read) {
  // Only the first row is read. done() ends the statement whether or not a row came back.
  std::optional<Record> record;
  if (rows.next()) record = readRow<Record>(rows, read);
  rows.done();
  return record;
}

// The rows of the lists read whole or a row at a time.
Statement& groceryRows(Database& db, std::int64_t householdId) {
  // Ordered by id. The same statement feeds both the whole-list and the row-at-a-time grocery
  // reads.
  return db.statement(sql(kGroceryColumns, "WHERE household_id = ?1 ORDER BY id")).with(householdId);
}

Statement& eventRows(Database& db, std::int64_t householdId) {
  // An all-day event's empty time sorts before any "HH:MM", so on one date all-day events list
  // first.
  return db.statement(sql(kEventColumns, "WHERE household_id = ?1 ORDER BY date, time, id")).with(householdId);
}

// Times are "HH:MM" or empty (all day), so text order is time order.
Statement& eventRowsFrom(Database& db, std::int64_t householdId, const std::string& firstDate,
                         const std::string& firstTime, int limit) {
  // Dates after firstDate pass whole. On firstDate itself, all-day events always pass, and timed
  // ones pass from firstTime on. With firstTime "09:30", an "08:00" event that day is left out,
  // while "09:30" and later are kept.
  return db
      .statement(sql(kEventColumns,
                     "WHERE household_id = ?1 AND (date > ?2 OR (date = ?2 AND (time = '' OR time >= ?3))) "
                     "ORDER BY date, time, id LIMIT ?4"))
      .with(householdId, firstDate, firstTime, limit);
}

Statement& transactionRows(Database& db, std::int64_t householdId, const std::string& month, int limit) {
  // An empty month matches every month. A limit below 1 binds -1, which SQLite's LIMIT takes as no
  // limit at all, so a limit of 0 returns every row. Rows come newest first by occurred_on, then
  // by id.
  return db
      .statement(sql(kTransactionColumns, "WHERE household_id = ?1 AND (?2 = '' OR ", kInMonth,
                     ") ORDER BY occurred_on DESC, id DESC LIMIT ?3"))
      .with(householdId, month, limit < 1 ? -1 : limit);
}

Statement& placeRows(Database& db, std::int64_t householdId) {
  return db.statement(sql(kPlaceColumns, "WHERE household_id = ?1 ORDER BY id")).with(householdId);
}

// What the file keeps of each kind of row: the row's entry and one entry in each of its indexes,
// as the schema lays them out. An integer key (`id`) is the row id: kept apart from the row's
// values, and at the end of each index entry.
std::int64_t householdBytes(std::int64_t ownerId, const std::string& name) {
  // Only the households row, with its name and owner, counts here. The call marked true is the
  // row's entry, as in the other estimates below.
  return storedEntryBytes({StoredValue::rowId(), name, ownerId}, true);
}

std::int64_t userBytes(std::int64_t id, const EmailAddress::Forms& address, const std::string& passwordHash,
                       const std::string& name, std::int64_t householdId, std::int64_t memberSince) {
  // Adds the user's row and two index entries: one by email key and one by household and
  // member_since. Both end with the user's id.
  return storedEntryBytes(
             {StoredValue::rowId(), address.typed, address.key, passwordHash, name, householdId, memberSince}, true) +
         storedEntryBytes({address.key, id}) + storedEntryBytes({householdId, memberSince, id});
}

std::int64_t tokenBytes(const std::string& hash, std::int64_t userId, int kind, const std::string& grant,
                        std::int64_t expiresMs) {
  // Tokens have no row-id entry, so the row is keyed by its hash. The row is counted, then its
  // index entries by user and expiry and by grant.
  return storedEntryBytes({hash, userId, kind, grant, expiresMs}) + storedEntryBytes({userId, expiresMs, hash}) +
         storedEntryBytes({grant, hash});
}

std::int64_t invitationBytes(const InviteRecord& invite) {
  // The code is the key of a table with row ids: an index of its own holds it once more.
  const std::int64_t rowId = std::numeric_limits<std::int64_t>::max();
  // Counts the row, then one index entry by code and one by household and expiry. Each index entry
  // ends with the widest row id.
  return storedEntryBytes({invite.code, invite.householdId, invite.expiresAtMs}, true) +
         storedEntryBytes({invite.code, rowId}) + storedEntryBytes({invite.householdId, invite.expiresAtMs, rowId});
}

std::int64_t positionBytes(std::int64_t id, std::int64_t userId, std::int64_t householdId,
                           const PositionRecord& position) {
  // Adds the row and index entries by user and by household then user. Both end with the
  // position's id.
  return storedEntryBytes({StoredValue::rowId(), userId, householdId, position.latitude, position.longitude,
                           position.speedMps, position.timestampMs},
                          true) +
         storedEntryBytes({userId, id}) + storedEntryBytes({householdId, userId, id});
}

}  // namespace

std::int64_t HouseholdStore::storedBytes(std::int64_t householdId, const GroceryRecord& item) {
  // The version is counted at its widest, as noted above. The one index entry is by household,
  // ending with the item's id.
  return storedEntryBytes({StoredValue::rowId(), householdId, item.name, item.quantity, item.checked, kWidestVersion},
                          true) +
         storedEntryBytes({householdId, item.id});
}

std::int64_t HouseholdStore::storedBytes(std::int64_t householdId, const EventRecord& event) {
  // The index entry is by household, date and time, matching the order eventRows reads in.
  return storedEntryBytes(
             {StoredValue::rowId(), householdId, event.title, event.date, event.time, event.notes, kWidestVersion},
             true) +
         storedEntryBytes({householdId, event.date, event.time, event.id});
}

// Transactions have no version column, so none is counted. Their index is by household and date.
std::int64_t HouseholdStore::storedBytes(std::int64_t householdId, const TransactionRecord& transaction) {
  return storedEntryBytes({StoredValue::rowId(), householdId, transaction.amountCents, transaction.type,
                           transaction.category, transaction.merchant, transaction.occurredOn, transaction.note},
                          true) +
         storedEntryBytes({householdId, transaction.occurredOn, transaction.id});
}

std::int64_t HouseholdStore::storedBytes(std::int64_t householdId, const PlaceRecord& place) {
  // Both address and place coordinates are counted as stored; an absent address still goes into
  // the row's entry.
  return storedEntryBytes({StoredValue::rowId(), householdId, place.name, place.address, place.latitude,
                           place.longitude, place.radiusMeters, kWidestVersion},
                          true) +
         storedEntryBytes({householdId, place.id});
}

// The afterWrite hook is registered before the file counter starts, so every write made through
// this store settles the gauge.
HouseholdStore::HouseholdStore(Database& db, std::shared_ptr<const Clock> clock, TokenLifetimes lifetimes,
                               std::shared_ptr<StoreLedger> ledger)
    : db_(db), clock_(std::move(clock)), lifetimes_(lifetimes), ledger_(std::move(ledger)) {
  // A count's snapshot holds what every ended write stored; the gauge adds the rest on top.
  db_.afterWrite([ledger = ledger_] { ledger->room.settled(); });
  // Only a file-backed database starts the background counter. A private in-memory one is counted
  // inside requireSpace instead.
  if (db_.isFile()) ledger_->countFile(db_.path(), [clock = clock_] { return clock->nowMillis(); });
}

// The ledger's room for one more write that stores `bytes`. On a file the count of what its pages
// hold runs away from the writer, so the write that finds the bound at the ceiling is refused and
// the count it asks for serves the writes after it; a private in-memory database has no other
// connection to count from, and is counted here.
void HouseholdStore::requireSpace(std::int64_t bytes) {
  StorageGauge& room = ledger_->room;
  // The page reading is handed to the gauge as a callback rather than a number, so bytesInUse runs
  // only if the gauge calls it.
  const auto pages = [this] { return bytesInUse(); };
  if (room.hasRoom(bytes, pages, now())) return;
  if (db_.isFile()) {
    ledger_->pokeCounter();
  } else if (auto mark = room.startCount(now())) {
    room.counted(*mark, StorageCounter::recordBytes(db_));
    if (room.hasRoom(bytes, pages, now())) return;
  }
  throw Refusal(507,
                "The household service is out of room for new data. Delete what you no longer need, or ask "
                "whoever runs the service to give it more room.");
}

void StoreLedger::countFile(const std::string& path, std::function<std::int64_t()> nowMs) {
  // A ceiling of zero or less turns counting off. call_once makes one StorageCounter for the
  // ledger, however many stores share it.
  if (room.ceilingBytes() <= 0) return;
  std::call_once(counterStarted_, [&] {
    counter_ = std::make_unique<StorageCounter>(
        room, StorageCounter::Options{.path = path, .nowMs = std::move(nowMs), .beforeCount = beforeCount_});
  });
}

void StoreLedger::pokeCounter() {
  // Does nothing when no counter was started, as with no ceiling or an in-memory database.
  if (counter_) counter_->poke();
}

// The pages in use, not the file's length: pages that deletes freed are written again before the
// file grows, so deleting makes room.
std::int64_t HouseholdStore::bytesInUse() {
  // For example, 1000 pages with 100 on the free list at 4096 bytes each gives 900 * 4096 =
  // 3686400 bytes. If no row comes back, the result is 0.
  Statement& rows = db_.statement(
                           "SELECT (page_count - freelist_count) * page_size "
                           "FROM pragma_page_count, pragma_freelist_count, pragma_page_size")
                        .with();
  std::int64_t used = rows.next() ? rows.integer(0) : 0;
  rows.done();
  return used;
}

// An id is never given twice, even when the rows that held the highest ones are gone: each table
// counts its ids in the file, a block at a time (see IdBlocks). Table names are ours, never a
// request's.
std::int64_t HouseholdStore::newId(std::string_view table) {
  // An id from the table's current block is used first, and the file is read only when that block
  // is spent. A table with no id_counters row reads as counter 0 and highest 0.
  if (auto id = ledger_->ids.take(table)) return *id;
  Statement& file = db_.statement(sql("SELECT last_id, (SELECT ifnull(max(id), 0) FROM ", table,
                                      ") FROM id_counters WHERE name = ?1"))
                        .with(table);
  std::int64_t counter = 0, highest = 0;
  if (file.next()) {
    counter = file.integer(0);
    highest = file.integer(1);
  }
  file.done();
  IdBlocks::Started started = ledger_->ids.start(table, counter, highest);
  // The counter mark from IdBlocks::start is written back before the id is returned, so the next
  // read of the file finds it.
  db_.statement("UPDATE id_counters SET last_id = ?2 WHERE name = ?1").with(table, started.counterTo).done();
  return started.id;
}

// A row that another program numbered by itself may hold the id: its block is given up, and the
// row goes in once more under an id above every one in use.
template <class... Args>
std::int64_t HouseholdStore::insertCounted(std::string_view table, std::string_view insert, const Args&... args) {
  std::int64_t id = newId(table);
  try {
    db_.statement(insert).with(id, args...).done();
  } catch (const DatabaseError& error) {
    // Only a primary-key clash is retried, and only once. Any other error, or a second clash, goes
    // to the caller.
    if (!error.isPrimaryKeyConflict()) throw;
    // Dropping the block sends the next newId to the file, where max(id) now includes the clashing
    // row.
    ledger_->ids.forget(table);
    id = newId(table);
    db_.statement(insert).with(id, args...).done();
  }
  return id;
}

// Every expiry and every "now" the store compares comes from this clock.
std::int64_t HouseholdStore::now() const { return clock_->nowMillis(); }

// ---------------------------------------------------------------------------------------------
// Accounts and households

bool HouseholdStore::hasUsers() {
  // EXISTS stops at the first row found, so this costs the same however many users there are.
  Statement& rows = db_.statement("SELECT EXISTS (SELECT 1 FROM users)").with();
  bool any = rows.next() && rows.integer(0) != 0;
  rows.done();
  return any;
}

// An address that was stored before normalisation, invisible characters and all, still signs in
// as typed: its own stored form comes first.
std::optional<UserRecord> HouseholdStore::userByEmail(const EmailAddress::Forms& address) {
  // When both keys match different rows, the row stored under legacyKey sorts first, because
  // email_key = ?2 is 1 for it and 0 for the other, and LIMIT 1 keeps that row.
  return readOne<UserRecord>(
      db_.statement(sql(kUserColumns, "WHERE email_key IN (?1, ?2) ORDER BY email_key = ?2 DESC LIMIT 1"))
          .with(address.key, address.legacyKey),
      readUser);
}

std::optional<UserRecord> HouseholdStore::user(std::int64_t userId) {
  return readOne<UserRecord>(db_.statement(sql(kUserColumns, "WHERE id = ?1")).with(userId), readUser);
}

std::int64_t HouseholdStore::createUser(const EmailAddress::Forms& address, const std::string& passwordHash,
                                        const std::string& name) {
  const std::string& email = address.typed;
  std::string displayName = displayNameFor(name, email);
  // No ids, owner or member_since are known before the inserts, so kLargest stands for each. Room
  // for both rows is asked in one call, before either is written.
  requireSpace(householdBytes(kLargest, defaultHouseholdName(displayName)) +
               userBytes(kLargest, address, passwordHash, displayName, kLargest, kLargest));
  // The household goes in with no owner, because the user who will own it has no id yet. The
  // UPDATE below sets the owner once the user exists.
  std::int64_t householdId =
      insertCounted("households", "INSERT INTO households (id, name, owner_id) VALUES (?1, ?2, NULL)",
                    defaultHouseholdName(displayName));
  // member_since is one more than the highest held by any user, so the very first user gets 1, and
  // each later join lists after every earlier one.
  std::int64_t userId =
      insertCounted("users",
                    "INSERT INTO users (id, email, email_key, password_hash, name, household_id, member_since) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, (SELECT COALESCE(MAX(member_since), 0) + 1 FROM users))",
                    email, address.key, passwordHash, displayName, householdId);
  db_.statement("UPDATE households SET owner_id = ?1 WHERE id = ?2").with(userId, householdId).done();
  return userId;
}

// An unknown user is a no-op. The row is deleted before leaveHousehold runs, so the deleted user
// is not among the remaining members it counts.
void HouseholdStore::deleteUser(std::int64_t userId) {
  auto record = user(userId);
  if (!record) return;
  db_.statement("DELETE FROM users WHERE id = ?1").with(userId).done();
  leaveHousehold(userId, record->householdId);
}

// A missing household is thrown as a logic_error rather than answered as not found. Callers pass
// only the household of a known user.
HouseholdRecord HouseholdStore::household(std::int64_t householdId) {
  auto record = readOne<HouseholdRecord>(
      db_.statement("SELECT id, name, owner_id FROM households WHERE id = ?1").with(householdId), [](Statement& row) {
        return HouseholdRecord{row.integer(0), row.text(1), row.integer(2)};
      });
  if (!record) throw std::logic_error("a user's household is missing");
  return *record;
}

// Ordered by member_since, so front() is the member who joined earliest. leaveHousehold hands
// ownership to that member.
std::vector<MemberRecord> HouseholdStore::members(std::int64_t householdId) {
  return readAll<MemberRecord>(
      db_.statement("SELECT id, name FROM users WHERE household_id = ?1 ORDER BY member_since").with(householdId),
      [](Statement& row) {
        return MemberRecord{row.integer(0), row.text(1)};
      });
}

void HouseholdStore::requireSpaceToRename(const HouseholdRecord& household, const std::string& name) {
  // Only the difference is asked for. Renaming to a name of the same or shorter stored size asks
  // for nothing.
  std::int64_t growth = householdBytes(household.ownerId, name) - householdBytes(household.ownerId, household.name);
  if (growth > 0) requireSpace(growth);
}

void HouseholdStore::renameHousehold(std::int64_t householdId, const std::string& name) {
  db_.statement("UPDATE households SET name = ?1 WHERE id = ?2").with(name, householdId).done();
}

// Runs after the user's row left `householdId` (moved or deleted).
void HouseholdStore::leaveHousehold(std::int64_t userId, std::int64_t householdId) {
  // The user's inside_places rows go, so their arrivals are worked out afresh. Every invitation to
  // the household they left goes as well.
  db_.statement("DELETE FROM inside_places WHERE user_id = ?1").with(userId).done();
  db_.statement("DELETE FROM invitations WHERE household_id = ?1").with(householdId).done();
  auto remaining = members(householdId);
  // With nobody left, the household row itself is deleted.
  if (remaining.empty()) {
    // Its contents, positions included, go with it.
    db_.statement("DELETE FROM households WHERE id = ?1").with(householdId).done();
    return;
  }
  // The owner changes only if the leaver was the owner, because of owner_id = ?3. The earliest
  // remaining member then takes over.
  db_.statement("UPDATE households SET owner_id = ?1 WHERE id = ?2 AND owner_id = ?3")
      .with(remaining.front().userId, householdId, userId)
      .done();
  grew(kOwnerChangeBytes);
}

void HouseholdStore::moveInto(std::int64_t userId, std::int64_t householdId) {
  auto record = user(userId);
  // An unknown user, or a move into the household the user is already in, changes nothing.
  if (!record || record->householdId == householdId) return;
  grew(kMoveBytes);
  // member_since is reset to one past the highest, so the one who moved lists last among the new
  // household's members.
  db_.statement(
         "UPDATE users SET household_id = ?1, member_since = (SELECT COALESCE(MAX(member_since), 0) + 1 FROM users) "
         "WHERE id = ?2")
      .with(householdId, userId)
      .done();
  // This runs after the user's row has left, which is what leaveHousehold requires.
  leaveHousehold(userId, record->householdId);
}

void HouseholdStore::startHousehold(std::int64_t userId) {
  auto record = user(userId);
  if (!record) return;
  // The new household is owned by the user from the start. moveInto then moves them in and leaves
  // the old household behind.
  std::int64_t householdId =
      insertCounted("households", "INSERT INTO households (id, name, owner_id) VALUES (?1, ?2, ?3)",
                    defaultHouseholdName(record->name), userId);
  grew(householdBytes(userId, defaultHouseholdName(record->name)));
  moveInto(userId, householdId);
}

// ---------------------------------------------------------------------------------------------
// Tokens

void HouseholdStore::insertToken(const std::string& token, std::int64_t userId, int kind, const std::string& grant,
                                 std::int64_t lifetimeMs) {
  // Only the hash is stored. The plain token goes back to the caller in the pair, and it expires
  // at now plus the lifetime.
  const std::string hash = Credentials::tokenHash(token);
  const std::int64_t expiresMs = now() + lifetimeMs;
  db_.statement("INSERT INTO tokens (hash, user_id, kind, grant_id, expires_ms) VALUES (?1, ?2, ?3, ?4, ?5)")
      .with(hash, userId, kind, grant, expiresMs)
      .done();
  grew(tokenBytes(hash, userId, kind, grant, expiresMs));
}

TokenPair HouseholdStore::issueTokens(std::int64_t userId, const std::string& grant) {
  // The user's expired tokens are cleared first. The new access and refresh tokens then share the
  // given grant.
  db_.statement("DELETE FROM tokens WHERE user_id = ?1 AND expires_ms <= ?2").with(userId, now()).done();
  TokenPair pair{Credentials::newToken(), Credentials::newToken()};
  insertToken(pair.accessToken, userId, kAccess, grant, lifetimes_.accessMs);
  insertToken(pair.refreshToken, userId, kRefresh, grant, lifetimes_.refreshMs);
  return pair;
}

// A new sign-in ends the least recently renewed ones past the bound: a refresh token's expiry
// moves with every renewal.
void HouseholdStore::rememberSource(const GuessKey& pair, std::int64_t userId, std::int64_t atMs,
                                    std::int64_t forgetBeforeMs, std::size_t most) {
  memberSources::remember(db_, pair, userId, atMs, forgetBeforeMs, most);
  grew(memberSources::storedBytes(pair, userId, atMs));
}

TokenPair HouseholdStore::issueTokens(std::int64_t userId) {
  // Each sign-in gets a grant of its own. Refresh tokens are ranked by expiry, newest first, and
  // OFFSET kMaxSignIns skips the newest ones. Every other grant is deleted, its access tokens with
  // it.
  TokenPair pair = issueTokens(userId, Credentials::newToken());
  db_.statement(
         "DELETE FROM tokens WHERE user_id = ?1 AND grant_id IN (SELECT grant_id FROM tokens WHERE user_id = ?1 AND "
         "kind = ?2 ORDER BY expires_ms DESC LIMIT -1 OFFSET ?3)")
      .with(userId, kRefresh, kMaxSignIns)
      .done();
  return pair;
}

std::optional<std::int64_t> HouseholdStore::authenticate(const TokenHash& accessToken) {
  // Only an unexpired access token matches. expires_ms > now means a token whose expiry equals now
  // fails.
  return readOne<std::int64_t>(
      db_.statement("SELECT user_id FROM tokens WHERE hash = ?1 AND kind = ?2 AND expires_ms > ?3")
          .with(accessToken.hex, kAccess, now()),
      [](Statement& row) { return row.integer(0); });
}

std::optional<std::int64_t> HouseholdStore::refreshTokenHolder(const TokenHash& refreshToken) {
  return readOne<std::int64_t>(
      db_.statement("SELECT user_id FROM tokens WHERE hash = ?1 AND kind = ?2 AND expires_ms > ?3")
          .with(refreshToken.hex, kRefresh, now()),
      [](Statement& row) { return row.integer(0); });
}

// The access tokens a renewal replaced go, but for the one just before, which a request sent
// a moment before the renewal may still carry.
std::optional<std::pair<std::int64_t, TokenPair>> HouseholdStore::rotate(const TokenHash& refreshToken) {
  // The user and grant are read from an unexpired refresh token. An unknown, expired or access
  // token gives nullopt.
  auto found = readOne<std::pair<std::int64_t, std::string>>(
      db_.statement("SELECT user_id, grant_id FROM tokens WHERE hash = ?1 AND kind = ?2 AND expires_ms > ?3")
          .with(refreshToken.hex, kRefresh, now()),
      [](Statement& row) {
        return std::pair{row.integer(0), row.text(1)};
      });
  if (!found) return std::nullopt;
  // The used refresh token is deleted, so it cannot be rotated a second time.
  db_.statement("DELETE FROM tokens WHERE hash = ?1").with(refreshToken.hex).done();
  TokenPair pair = issueTokens(found->first, found->second);
  // This deletes the grant's access tokens apart from the new one and the latest-expiring other
  // one.
  db_.statement(
         "DELETE FROM tokens WHERE grant_id = ?1 AND kind = ?2 AND hash != ?3 AND hash NOT IN (SELECT hash FROM tokens "
         "WHERE grant_id = ?1 AND kind = ?2 AND hash != ?3 ORDER BY expires_ms DESC LIMIT 1)")
      .with(found->second, kAccess, Credentials::tokenHash(pair.accessToken))
      .done();
  return std::pair{found->first, pair};
}

void HouseholdStore::revokeGrantOf(const TokenHash& token) {
  // Every token of the grant, access and refresh, goes. An unknown hash makes the subquery NULL,
  // and = NULL matches no row.
  db_.statement("DELETE FROM tokens WHERE grant_id = (SELECT grant_id FROM tokens WHERE hash = ?1)")
      .with(token.hex)
      .done();
}

void HouseholdStore::expireAccessTokens(std::int64_t userId) {
  // Setting expiry to 0 makes authenticate fail for these tokens. Refresh tokens are left, so the
  // holder can still renew.
  db_.statement("UPDATE tokens SET expires_ms = 0 WHERE user_id = ?1 AND kind = ?2").with(userId, kAccess).done();
}

// ---------------------------------------------------------------------------------------------
// Invitations

InviteRecord HouseholdStore::createInvite(std::int64_t householdId, std::int64_t lifetimeMs) {
  // The household's expired invitations are cleared before a new one is made.
  db_.statement("DELETE FROM invitations WHERE household_id = ?1 AND expires_ms <= ?2").with(householdId, now()).done();
  for (;;) {
    InviteRecord invite{Credentials::newInviteCode(), householdId, now() + lifetimeMs};
    if (this->invite(invite.code)) continue;  // 32^8 codes: a clash is rare, but must not join two households
    db_.statement("INSERT INTO invitations (code, household_id, expires_ms) VALUES (?1, ?2, ?3)")
        .with(invite.code, householdId, invite.expiresAtMs)
        .done();
    grew(invitationBytes(invite));
    // Only the kMaxInvitations latest-expiring invitations of the household are kept, the new one
    // among them.
    db_.statement(
           "DELETE FROM invitations WHERE household_id = ?1 AND code IN (SELECT code FROM invitations WHERE "
           "household_id = ?1 ORDER BY expires_ms DESC LIMIT -1 OFFSET ?2)")
        .with(householdId, kMaxInvitations)
        .done();
    return invite;
  }
}

std::optional<InviteRecord> HouseholdStore::invite(const std::string& code) {
  return readOne<InviteRecord>(
      db_.statement("SELECT code, household_id, expires_ms FROM invitations WHERE code = ?1").with(code),
      [](Statement& row) {
        return InviteRecord{row.text(0), row.integer(1), row.integer(2)};
      });
}

// ---------------------------------------------------------------------------------------------
// Bounds

std::int64_t HouseholdStore::rowCount(HouseholdRows kind, std::int64_t householdId) {
  const char* text = nullptr;
  switch (kind) {
    case HouseholdRows::Groceries:
      text = "SELECT COUNT(*) FROM groceries WHERE household_id = ?1";
      break;
    case HouseholdRows::Events:
      text = "SELECT COUNT(*) FROM events WHERE household_id = ?1";
      break;
    case HouseholdRows::Transactions:
      text = "SELECT COUNT(*) FROM transactions WHERE household_id = ?1";
      break;
    case HouseholdRows::Places:
      text = "SELECT COUNT(*) FROM places WHERE household_id = ?1";
      break;
  }
  // Each kind names a fixed table, so no request text reaches the query.
  Statement& rows = db_.statement(text).with(householdId);
  std::int64_t count = rows.next() ? rows.integer(0) : 0;
  rows.done();
  return count;
}

// ---------------------------------------------------------------------------------------------
// Groceries

std::vector<GroceryRecord> HouseholdStore::groceries(std::int64_t householdId) {
  return readAll<GroceryRecord>(groceryRows(db_, householdId), readGrocery);
}

void HouseholdStore::groceries(std::int64_t householdId, const EachRecord<GroceryRecord>& each) {
  readEach(groceryRows(db_, householdId), readGrocery, each);
}

std::optional<GroceryRecord> HouseholdStore::grocery(std::int64_t householdId, std::int64_t id) {
  return readOne<GroceryRecord>(
      db_.statement(sql(kGroceryColumns, "WHERE household_id = ?1 AND id = ?2")).with(householdId, id), readGrocery);
}

GroceryRecord HouseholdStore::addGrocery(std::int64_t householdId, const std::string& name, const std::string& quantity,
                                         bool checked) {
  // kLargest stands for the id that is not yet known, so the estimate covers the widest id.
  requireSpace(storedBytes(householdId, GroceryRecord{kLargest, name, quantity, checked}));
  std::int64_t id = insertCounted(
      "groceries", "INSERT INTO groceries (id, household_id, name, quantity, checked) VALUES (?1, ?2, ?3, ?4, ?5)",
      householdId, name, quantity, checked);
  return {id, name, quantity, checked, 1};
}

void HouseholdStore::updateGrocery(std::int64_t householdId, const GroceryRecord& item) {
  // Writes whatever version the caller put in item. No version is checked here.
  db_.statement(
         "UPDATE groceries SET name = ?1, quantity = ?2, checked = ?3, version = ?4 WHERE household_id = ?5 AND id = "
         "?6")
      .with(item.name, item.quantity, item.checked, item.version, householdId, item.id)
      .done();
}

void HouseholdStore::deleteGrocery(std::int64_t householdId, std::int64_t id) {
  db_.statement("DELETE FROM groceries WHERE household_id = ?1 AND id = ?2").with(householdId, id).done();
}

void HouseholdStore::clearCheckedGroceries(std::int64_t householdId) {
  // Only rows with checked non-zero go. Unchecked items stay.
  db_.statement("DELETE FROM groceries WHERE household_id = ?1 AND checked != 0").with(householdId).done();
}

void HouseholdStore::clearGroceries(std::int64_t householdId) {
  db_.statement("DELETE FROM groceries WHERE household_id = ?1").with(householdId).done();
}

// ---------------------------------------------------------------------------------------------
// Events

std::vector<EventRecord> HouseholdStore::events(std::int64_t householdId) {
  return readAll<EventRecord>(eventRows(db_, householdId), readEvent);
}

void HouseholdStore::events(std::int64_t householdId, const EachRecord<EventRecord>& each) {
  readEach(eventRows(db_, householdId), readEvent, each);
}

std::vector<EventRecord> HouseholdStore::eventsFrom(std::int64_t householdId, const std::string& firstDate,
                                                    const std::string& firstTime, int limit) {
  return readAll<EventRecord>(eventRowsFrom(db_, householdId, firstDate, firstTime, limit), readEvent);
}

void HouseholdStore::eventsFrom(std::int64_t householdId, const std::string& firstDate, const std::string& firstTime,
                                int limit, const EachRecord<EventRecord>& each) {
  readEach(eventRowsFrom(db_, householdId, firstDate, firstTime, limit), readEvent, each);
}

std::optional<EventRecord> HouseholdStore::event(std::int64_t householdId, std::int64_t id) {
  return readOne<EventRecord>(
      db_.statement(sql(kEventColumns, "WHERE household_id = ?1 AND id = ?2")).with(householdId, id), readEvent);
}

EventRecord HouseholdStore::addEvent(std::int64_t householdId, EventRecord event) {
  // The id is set to kLargest and the version to 1 before the estimate, so room is asked for the
  // widest id. The real id replaces kLargest after the insert.
  event.id = kLargest;
  event.version = 1;
  requireSpace(storedBytes(householdId, event));
  event.id = insertCounted(
      "events", "INSERT INTO events (id, household_id, title, date, time, notes) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
      householdId, event.title, event.date, event.time, event.notes);
  return event;
}

void HouseholdStore::updateEvent(std::int64_t householdId, const EventRecord& event) {
  db_.statement(
         "UPDATE events SET title = ?1, date = ?2, time = ?3, notes = ?4, version = ?5 WHERE household_id = ?6 AND id "
         "= ?7")
      .with(event.title, event.date, event.time, event.notes, event.version, householdId, event.id)
      .done();
}

void HouseholdStore::deleteEvent(std::int64_t householdId, std::int64_t id) {
  db_.statement("DELETE FROM events WHERE household_id = ?1 AND id = ?2").with(householdId, id).done();
}

// ---------------------------------------------------------------------------------------------
// Budget

std::vector<TransactionRecord> HouseholdStore::transactions(std::int64_t householdId, const std::string& month,
                                                            int limit) {
  return readAll<TransactionRecord>(transactionRows(db_, householdId, month, limit), readTransaction);
}

void HouseholdStore::transactions(std::int64_t householdId, const std::string& month, int limit,
                                  const EachRecord<TransactionRecord>& each) {
  readEach(transactionRows(db_, householdId, month, limit), readTransaction, each);
}

TransactionRecord HouseholdStore::addTransaction(std::int64_t householdId, TransactionRecord transaction) {
  // Same estimate as for events, but a transaction has no version to set.
  transaction.id = kLargest;
  requireSpace(storedBytes(householdId, transaction));
  transaction.id = insertCounted(
      "transactions",
      "INSERT INTO transactions (id, household_id, amount_cents, type, category, merchant, occurred_on, note) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
      householdId, transaction.amountCents, transaction.type, transaction.category, transaction.merchant,
      transaction.occurredOn, transaction.note);
  return transaction;
}

MonthTotals HouseholdStore::monthTotals(std::int64_t householdId, const std::string& month) {
  // Expenses go in the first sum and every other type in the second. COALESCE gives 0 for a month
  // with none, and value_or covers a missing row.
  auto totals = readOne<MonthTotals>(
      db_.statement(sql("SELECT COALESCE(SUM(CASE WHEN type = 'expense' THEN amount_cents END), 0), "
                        "COALESCE(SUM(CASE WHEN type != 'expense' THEN amount_cents END), 0) ",
                        "FROM transactions WHERE household_id = ?1 AND ", kInMonth))
          .with(householdId, month),
      [](Statement& row) {
        return MonthTotals{row.integer(0), row.integer(1)};
      });
  return totals.value_or(MonthTotals{});
}

std::vector<CategorySpend> HouseholdStore::spendingByCategory(std::int64_t householdId, const std::string& month) {
  // Counts expenses only, largest spend first. Ties are ordered by category name.
  return readAll<CategorySpend>(db_.statement(sql("SELECT category, SUM(amount_cents) AS spent FROM transactions "
                                                  "WHERE household_id = ?1 AND type = 'expense' AND ",
                                                  kInMonth, " GROUP BY category ORDER BY spent DESC, category"))
                                    .with(householdId, month),
                                [](Statement& row) {
                                  return CategorySpend{row.text(0), row.integer(1)};
                                });
}

// ---------------------------------------------------------------------------------------------
// Places

std::vector<PlaceRecord> HouseholdStore::places(std::int64_t householdId) {
  return readAll<PlaceRecord>(placeRows(db_, householdId), readPlace);
}

void HouseholdStore::places(std::int64_t householdId, const EachRecord<PlaceRecord>& each) {
  readEach(placeRows(db_, householdId), readPlace, each);
}

std::optional<PlaceRecord> HouseholdStore::place(std::int64_t householdId, std::int64_t id) {
  return readOne<PlaceRecord>(
      db_.statement(sql(kPlaceColumns, "WHERE household_id = ?1 AND id = ?2")).with(householdId, id), readPlace);
}

PlaceRecord HouseholdStore::addPlace(std::int64_t householdId, PlaceRecord place) {
  // As with events, the id stands at kLargest until the insert gives the real one.
  place.id = kLargest;
  place.version = 1;
  requireSpace(storedBytes(householdId, place));
  place.id = insertCounted("places",
                           "INSERT INTO places (id, household_id, name, address, latitude, longitude, radius_meters) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                           householdId, place.name, place.address, place.latitude, place.longitude, place.radiusMeters);
  return place;
}

void HouseholdStore::updatePlace(std::int64_t householdId, const PlaceRecord& place) {
  // The whole place is replaced, including a cleared address when the caller's address is empty.
  db_.statement(
         "UPDATE places SET name = ?1, address = ?2, latitude = ?3, longitude = ?4, radius_meters = ?5, version = ?6 "
         "WHERE household_id = ?7 AND id = ?8")
      .with(place.name, place.address, place.latitude, place.longitude, place.radiusMeters, place.version, householdId,
            place.id)
      .done();
}

void HouseholdStore::deletePlace(std::int64_t householdId, std::int64_t id) {
  db_.statement("DELETE FROM places WHERE household_id = ?1 AND id = ?2").with(householdId, id).done();
}

// ---------------------------------------------------------------------------------------------
// Positions, arrivals and departures

void HouseholdStore::recordPosition(std::int64_t userId, const PositionRecord& position) {
  auto member = user(userId);
  // A position from an unknown user is dropped without error.
  if (!member) return;
  // Room is asked only for the position's row. Crossings report their own growth through grew.
  requireSpace(positionBytes(kLargest, userId, member->householdId, position));
  appendToHistory(*member, position);
  for (const Crossing& crossing : crossings(*member, position)) recordCrossing(*member, crossing, position.timestampMs);
  trimFeed(member->householdId);
}

void HouseholdStore::appendToHistory(const UserRecord& member, const PositionRecord& position) {
  // The position is stored with the member's current household, so history is kept apart for each
  // household.
  insertCounted("positions",
                "INSERT INTO positions (id, user_id, household_id, latitude, longitude, speed_mps, timestamp_ms) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                member.id, member.householdId, position.latitude, position.longitude, position.speedMps,
                position.timestampMs);
  // The subquery finds the 201st newest id, and every id up to it goes, which leaves the 200
  // newest. With 200 or fewer rows, the subquery is NULL and nothing is deleted.
  db_.statement(
         "DELETE FROM positions WHERE user_id = ?1 AND id <= "
         "(SELECT id FROM positions WHERE user_id = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)")
      .with(member.id, kHistoryLimit)
      .done();
}

// One pass over the places, one look-up each, and a name read only for a place crossed: an
// upload costs what reading the places' positions does, under the lock every write waits for.
// Departures come first, so that in the newest-first feed an arrival sits above the departure
// that the same move caused.
std::vector<HouseholdStore::Crossing> HouseholdStore::crossings(const UserRecord& member,
                                                                const PositionRecord& position) {
  // These are the places the member was inside before this position.
  std::unordered_set<std::int64_t> wasInside;
  Statement& inside = db_.statement("SELECT place_id FROM inside_places WHERE user_id = ?1").with(member.id);
  while (inside.next()) wasInside.insert(inside.integer(0));
  std::vector<Crossing> departures, arrivals;
  Statement& places = db_.statement(
                             "SELECT id, latitude, longitude, radius_meters, name FROM places WHERE household_id = ?1 "
                             "ORDER BY id")
                          .with(member.householdId);
  while (places.next()) {
    std::int64_t placeId = places.integer(0);
    bool was = wasInside.contains(placeId);
    // The radius is inclusive: a distance exactly equal to it counts as inside.
    bool is = distanceMeters(position.latitude, position.longitude, places.real(1), places.real(2)) <=
              static_cast<double>(places.integer(3));
    // Only a place whose inside state changed is recorded, and only then is its name read.
    if (was != is) (is ? arrivals : departures).push_back({placeId, places.text(4), is});
  }
  departures.insert(departures.end(), std::make_move_iterator(arrivals.begin()),
                    std::make_move_iterator(arrivals.end()));
  return departures;
}

void HouseholdStore::recordCrossing(const UserRecord& member, const Crossing& crossing, std::int64_t occurredMs) {
  // The member's and place's names are copied into the event, so the feed still reads the same
  // after either is renamed or deleted.
  insertCounted("geofence_events",
                "INSERT INTO geofence_events (id, household_id, user_id, member_name, place_id, place_name, type, "
                "occurred_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                member.householdId, member.id, member.name, crossing.placeId, crossing.placeName,
                crossing.arriving ? "enter" : "exit", occurredMs);
  // The event's id is not known here, so kLargest stands for it in the estimate of the row and its
  // two index entries.
  grew(storedEntryBytes({StoredValue::rowId(), member.householdId, member.id, member.name, crossing.placeId,
                         crossing.placeName, crossing.arriving ? "enter" : "exit", occurredMs},
                        true) +
       storedEntryBytes({member.householdId, kLargest}) + storedEntryBytes({member.id, kLargest}));
  if (crossing.arriving) {
    // An arrival adds an inside_places pair, counted in both directions. A departure removes it.
    grew(storedEntryBytes({member.id, crossing.placeId}) + storedEntryBytes({crossing.placeId, member.id}));
    db_.statement("INSERT INTO inside_places (user_id, place_id) VALUES (?1, ?2)")
        .with(member.id, crossing.placeId)
        .done();
  } else {
    db_.statement("DELETE FROM inside_places WHERE user_id = ?1 AND place_id = ?2")
        .with(member.id, crossing.placeId)
        .done();
  }
}

void HouseholdStore::trimFeed(std::int64_t householdId) {
  // Keeps the 50 newest crossings by id, in the same way appendToHistory keeps 200 positions.
  db_.statement(
         "DELETE FROM geofence_events WHERE household_id = ?1 AND id <= "
         "(SELECT id FROM geofence_events WHERE household_id = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)")
      .with(householdId, kFeedLimit)
      .done();
}

std::vector<PositionRecord> HouseholdStore::history(std::int64_t householdId, std::int64_t userId) {
  // The filter on household leaves out positions recorded before the member moved in.
  return readAll<PositionRecord>(
      db_.statement(sql(kPositionColumns, "WHERE user_id = ?1 AND household_id = ?2 ORDER BY id"))
          .with(userId, householdId),
      [](Statement& row) { return readPosition(row, 0); });
}

std::vector<MemberPosition> HouseholdStore::memberPositions(std::int64_t householdId) {
  // Each member's newest position in this household is joined in. The join is inner, so a member
  // with no position there is left out.
  return readAll<MemberPosition>(
      db_.statement(
             "SELECT u.id, u.name, p.latitude, p.longitude, p.speed_mps, p.timestamp_ms FROM users u "
             "JOIN positions p ON p.id = (SELECT MAX(id) FROM positions WHERE user_id = u.id AND household_id = ?1) "
             "WHERE u.household_id = ?1 ORDER BY u.member_since")
          .with(householdId),
      [](Statement& row) {
        return MemberPosition{row.integer(0), row.text(1), readPosition(row, 2)};
      });
}

std::vector<GeofenceRecord> HouseholdStore::geofenceEvents(std::int64_t householdId) {
  // Newest first, as the feed shows it.
  return readAll<GeofenceRecord>(
      db_.statement("SELECT id, user_id, member_name, place_id, place_name, type, occurred_ms FROM geofence_events "
                    "WHERE household_id = ?1 ORDER BY id DESC")
          .with(householdId),
      [](Statement& row) {
        return GeofenceRecord{row.integer(0), row.integer(1), row.text(2),   row.integer(3),
                              row.text(4),    row.text(5),    row.integer(6)};
      });
}

}  // namespace pelmora::server
