#include "server/storage/Schema.h"

#include "server/storage/Database.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace pelmora::server {

namespace {

// Each entry takes the schema from its index to the next version; entries are never edited once
// released, only appended.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE households (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  owner_id INTEGER REFERENCES users(id) DEFERRABLE INITIALLY DEFERRED
);
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  name TEXT NOT NULL,
  household_id INTEGER NOT NULL REFERENCES households(id) DEFERRABLE INITIALLY DEFERRED,
  member_since INTEGER NOT NULL
);
CREATE INDEX users_by_household ON users(household_id, member_since);
CREATE TABLE tokens (
  hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  kind INTEGER NOT NULL,
  grant_id TEXT NOT NULL,
  expires_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX tokens_by_user ON tokens(user_id);
CREATE INDEX tokens_by_grant ON tokens(grant_id);
CREATE TABLE invitations (
  code TEXT PRIMARY KEY,
  household_id INTEGER NOT NULL REFERENCES households(id) ON DELETE CASCADE,
  expires_ms INTEGER NOT NULL
);
CREATE INDEX invitations_by_household ON invitations(household_id);
CREATE TABLE groceries (
  id INTEGER PRIMARY KEY,
  household_id INTEGER NOT NULL REFERENCES households(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  quantity TEXT NOT NULL,
  checked INTEGER NOT NULL
);
CREATE INDEX groceries_by_household ON groceries(household_id);
CREATE TABLE events (
  id INTEGER PRIMARY KEY,
  household_id INTEGER NOT NULL REFERENCES households(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  date TEXT NOT NULL,
  time TEXT NOT NULL,
  notes TEXT NOT NULL
);
CREATE INDEX events_by_household ON events(household_id, date, time);
CREATE TABLE transactions (
  id INTEGER PRIMARY KEY,
  household_id INTEGER NOT NULL REFERENCES households(id) ON DELETE CASCADE,
  amount_cents INTEGER NOT NULL,
  type TEXT NOT NULL,
  category TEXT NOT NULL,
  merchant TEXT,
  occurred_on TEXT NOT NULL,
  note TEXT
);
CREATE INDEX transactions_by_household ON transactions(household_id, occurred_on);
CREATE TABLE places (
  id INTEGER PRIMARY KEY,
  household_id INTEGER NOT NULL REFERENCES households(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  address TEXT,
  latitude REAL NOT NULL,
  longitude REAL NOT NULL,
  radius_meters INTEGER NOT NULL
);
CREATE INDEX places_by_household ON places(household_id);
CREATE TABLE positions (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  latitude REAL NOT NULL,
  longitude REAL NOT NULL,
  speed_mps REAL,
  timestamp_ms INTEGER NOT NULL
);
CREATE INDEX positions_by_user ON positions(user_id, id);
CREATE TABLE inside_places (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  place_id INTEGER NOT NULL REFERENCES places(id) ON DELETE CASCADE,
  PRIMARY KEY (user_id, place_id)
) WITHOUT ROWID;
CREATE INDEX inside_places_by_place ON inside_places(place_id);
CREATE TABLE geofence_events (
  id INTEGER PRIMARY KEY,
  household_id INTEGER NOT NULL REFERENCES households(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL,
  member_name TEXT NOT NULL,
  place_id INTEGER NOT NULL,
  place_name TEXT NOT NULL,
  type TEXT NOT NULL,
  occurred_ms INTEGER NOT NULL
);
CREATE INDEX geofence_events_by_household ON geofence_events(household_id, id);
)sql",
    // Positions carry the household they were recorded in, so that joining another household
    // does not show it the trail from before. Earlier positions count for the present household.
    R"sql(
ALTER TABLE positions ADD COLUMN household_id INTEGER;
UPDATE positions SET household_id = (SELECT household_id FROM users WHERE users.id = positions.user_id);
CREATE INDEX positions_by_household ON positions(user_id, household_id, id);
)sql",
    // A household's positions go with it. SQLite adds a foreign key only by building the table
    // anew; positions whose user or household is gone were never shown, and stay behind.
    R"sql(
CREATE TABLE positions_new (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  household_id INTEGER NOT NULL REFERENCES households(id) ON DELETE CASCADE,
  latitude REAL NOT NULL,
  longitude REAL NOT NULL,
  speed_mps REAL,
  timestamp_ms INTEGER NOT NULL
);
INSERT INTO positions_new (id, user_id, household_id, latitude, longitude, speed_mps, timestamp_ms)
  SELECT id, user_id, household_id, latitude, longitude, speed_mps, timestamp_ms FROM positions
  WHERE user_id IN (SELECT id FROM users) AND household_id IN (SELECT id FROM households);
DROP TABLE positions;
ALTER TABLE positions_new RENAME TO positions;
CREATE INDEX positions_by_user ON positions(user_id, id);
CREATE INDEX positions_by_household ON positions(household_id, user_id, id);
)sql",
    // Arrivals and departures go with the account that made them. The table is built anew for its
    // foreign key; the rows of accounts already deleted are not carried over.
    R"sql(
CREATE TABLE geofence_events_new (
  id INTEGER PRIMARY KEY,
  household_id INTEGER NOT NULL REFERENCES households(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  member_name TEXT NOT NULL,
  place_id INTEGER NOT NULL,
  place_name TEXT NOT NULL,
  type TEXT NOT NULL,
  occurred_ms INTEGER NOT NULL
);
INSERT INTO geofence_events_new (id, household_id, user_id, member_name, place_id, place_name, type, occurred_ms)
  SELECT id, household_id, user_id, member_name, place_id, place_name, type, occurred_ms FROM geofence_events
  WHERE user_id IN (SELECT id FROM users) AND household_id IN (SELECT id FROM households);
DROP TABLE geofence_events;
ALTER TABLE geofence_events_new RENAME TO geofence_events;
CREATE INDEX geofence_events_by_household ON geofence_events(household_id, id);
CREATE INDEX geofence_events_by_user ON geofence_events(user_id);
)sql",
    // Expiry finds the expired tokens of one account, and the expired invitations of one
    // household, by their time: an account with thousands of live tokens no longer scans them all.
    R"sql(
DROP INDEX tokens_by_user;
CREATE INDEX tokens_by_user ON tokens(user_id, expires_ms);
DROP INDEX invitations_by_household;
CREATE INDEX invitations_by_household ON invitations(household_id, expires_ms);
)sql",
    // A record's id is never given twice: SQLite hands out the highest id again once its row is
    // deleted, and a request from before the delete would then reach the newer record. Each table
    // counts its own ids from here on; an insert takes the next one and its trigger moves the count
    // on. The count starts above every id this file still names, in its own table or elsewhere.
    R"sql(
CREATE TABLE id_counters (
  name TEXT PRIMARY KEY,
  last_id INTEGER NOT NULL
) WITHOUT ROWID;
INSERT INTO id_counters (name, last_id) VALUES
  ('households', max(
    (SELECT ifnull(max(id), 0) FROM households), (SELECT ifnull(max(household_id), 0) FROM users),
    (SELECT ifnull(max(household_id), 0) FROM invitations))),
  ('users', max(
    (SELECT ifnull(max(id), 0) FROM users), (SELECT ifnull(max(owner_id), 0) FROM households),
    (SELECT ifnull(max(user_id), 0) FROM tokens), (SELECT ifnull(max(user_id), 0) FROM positions),
    (SELECT ifnull(max(user_id), 0) FROM geofence_events), (SELECT ifnull(max(user_id), 0) FROM inside_places))),
  ('groceries', (SELECT ifnull(max(id), 0) FROM groceries)),
  ('events', (SELECT ifnull(max(id), 0) FROM events)),
  ('transactions', (SELECT ifnull(max(id), 0) FROM transactions)),
  ('places', max(
    (SELECT ifnull(max(id), 0) FROM places), (SELECT ifnull(max(place_id), 0) FROM geofence_events),
    (SELECT ifnull(max(place_id), 0) FROM inside_places))),
  ('positions', (SELECT ifnull(max(id), 0) FROM positions)),
  ('geofence_events', (SELECT ifnull(max(id), 0) FROM geofence_events));
CREATE TRIGGER households_count_ids AFTER INSERT ON households BEGIN
  UPDATE id_counters SET last_id = max(last_id, NEW.id) WHERE name = 'households'; END;
CREATE TRIGGER users_count_ids AFTER INSERT ON users BEGIN
  UPDATE id_counters SET last_id = max(last_id, NEW.id) WHERE name = 'users'; END;
CREATE TRIGGER groceries_count_ids AFTER INSERT ON groceries BEGIN
  UPDATE id_counters SET last_id = max(last_id, NEW.id) WHERE name = 'groceries'; END;
CREATE TRIGGER events_count_ids AFTER INSERT ON events BEGIN
  UPDATE id_counters SET last_id = max(last_id, NEW.id) WHERE name = 'events'; END;
CREATE TRIGGER transactions_count_ids AFTER INSERT ON transactions BEGIN
  UPDATE id_counters SET last_id = max(last_id, NEW.id) WHERE name = 'transactions'; END;
CREATE TRIGGER places_count_ids AFTER INSERT ON places BEGIN
  UPDATE id_counters SET last_id = max(last_id, NEW.id) WHERE name = 'places'; END;
CREATE TRIGGER positions_count_ids AFTER INSERT ON positions BEGIN
  UPDATE id_counters SET last_id = max(last_id, NEW.id) WHERE name = 'positions'; END;
CREATE TRIGGER geofence_events_count_ids AFTER INSERT ON geofence_events BEGIN
  UPDATE id_counters SET last_id = max(last_id, NEW.id) WHERE name = 'geofence_events'; END;
)sql",
    // Another program's insert takes the counter's next id too: SQLite numbers a row after the
    // highest one left, which may be an id a deleted row held, so a row numbered at or below the
    // counter moves to the counter's next id. (The service's own connections run no triggers: it
    // takes its ids from the counter, a block at a time.)
    R"sql(
DROP TRIGGER households_count_ids;
CREATE TRIGGER households_count_ids AFTER INSERT ON households BEGIN
  UPDATE id_counters SET last_id = CASE WHEN NEW.id <= last_id THEN last_id + 1 ELSE NEW.id END WHERE name = 'households';
  UPDATE households SET id = (SELECT last_id FROM id_counters WHERE name = 'households')
    WHERE id = NEW.id AND id <> (SELECT last_id FROM id_counters WHERE name = 'households'); END;
DROP TRIGGER users_count_ids;
CREATE TRIGGER users_count_ids AFTER INSERT ON users BEGIN
  UPDATE id_counters SET last_id = CASE WHEN NEW.id <= last_id THEN last_id + 1 ELSE NEW.id END WHERE name = 'users';
  UPDATE users SET id = (SELECT last_id FROM id_counters WHERE name = 'users')
    WHERE id = NEW.id AND id <> (SELECT last_id FROM id_counters WHERE name = 'users'); END;
DROP TRIGGER groceries_count_ids;
CREATE TRIGGER groceries_count_ids AFTER INSERT ON groceries BEGIN
  UPDATE id_counters SET last_id = CASE WHEN NEW.id <= last_id THEN last_id + 1 ELSE NEW.id END WHERE name = 'groceries';
  UPDATE groceries SET id = (SELECT last_id FROM id_counters WHERE name = 'groceries')
    WHERE id = NEW.id AND id <> (SELECT last_id FROM id_counters WHERE name = 'groceries'); END;
DROP TRIGGER events_count_ids;
CREATE TRIGGER events_count_ids AFTER INSERT ON events BEGIN
  UPDATE id_counters SET last_id = CASE WHEN NEW.id <= last_id THEN last_id + 1 ELSE NEW.id END WHERE name = 'events';
  UPDATE events SET id = (SELECT last_id FROM id_counters WHERE name = 'events')
    WHERE id = NEW.id AND id <> (SELECT last_id FROM id_counters WHERE name = 'events'); END;
DROP TRIGGER transactions_count_ids;
CREATE TRIGGER transactions_count_ids AFTER INSERT ON transactions BEGIN
  UPDATE id_counters SET last_id = CASE WHEN NEW.id <= last_id THEN last_id + 1 ELSE NEW.id END WHERE name = 'transactions';
  UPDATE transactions SET id = (SELECT last_id FROM id_counters WHERE name = 'transactions')
    WHERE id = NEW.id AND id <> (SELECT last_id FROM id_counters WHERE name = 'transactions'); END;
DROP TRIGGER places_count_ids;
CREATE TRIGGER places_count_ids AFTER INSERT ON places BEGIN
  UPDATE id_counters SET last_id = CASE WHEN NEW.id <= last_id THEN last_id + 1 ELSE NEW.id END WHERE name = 'places';
  UPDATE places SET id = (SELECT last_id FROM id_counters WHERE name = 'places')
    WHERE id = NEW.id AND id <> (SELECT last_id FROM id_counters WHERE name = 'places'); END;
DROP TRIGGER positions_count_ids;
CREATE TRIGGER positions_count_ids AFTER INSERT ON positions BEGIN
  UPDATE id_counters SET last_id = CASE WHEN NEW.id <= last_id THEN last_id + 1 ELSE NEW.id END WHERE name = 'positions';
  UPDATE positions SET id = (SELECT last_id FROM id_counters WHERE name = 'positions')
    WHERE id = NEW.id AND id <> (SELECT last_id FROM id_counters WHERE name = 'positions'); END;
DROP TRIGGER geofence_events_count_ids;
CREATE TRIGGER geofence_events_count_ids AFTER INSERT ON geofence_events BEGIN
  UPDATE id_counters SET last_id = CASE WHEN NEW.id <= last_id THEN last_id + 1 ELSE NEW.id END WHERE name = 'geofence_events';
  UPDATE geofence_events SET id = (SELECT last_id FROM id_counters WHERE name = 'geofence_events')
    WHERE id = NEW.id AND id <> (SELECT last_id FROM id_counters WHERE name = 'geofence_events'); END;
)sql",
    // What the sign-in limits know of members, so that a restart forgets none: for each account and
    // source that signed in, a keyed hash of the two (never the address) and when, gone with the
    // account; and the hash's key.
    R"sql(
CREATE TABLE member_sources (
  pair TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  signed_in_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX member_sources_by_time ON member_sources(signed_in_ms);
CREATE INDEX member_sources_by_user ON member_sources(user_id);
CREATE TABLE member_source_secret (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  secret TEXT NOT NULL
);
)sql",
    // Items, events and places carry their state, so that a change made from an older copy of one
    // is refused instead of undoing a newer one. Rows already there count as their first state.
    R"sql(
ALTER TABLE groceries ADD COLUMN version INTEGER NOT NULL DEFAULT 1;
ALTER TABLE events ADD COLUMN version INTEGER NOT NULL DEFAULT 1;
ALTER TABLE places ADD COLUMN version INTEGER NOT NULL DEFAULT 1;
)sql",
};

// PRAGMA takes no bound parameters; the texts are ours, one per version.
const char* const kSetVersion[] = {"PRAGMA user_version = 1", "PRAGMA user_version = 2", "PRAGMA user_version = 3",
                                   "PRAGMA user_version = 4", "PRAGMA user_version = 5", "PRAGMA user_version = 6",
                                   "PRAGMA user_version = 7", "PRAGMA user_version = 8", "PRAGMA user_version = 9"};

static_assert(std::size(kMigrations) == std::size(kSetVersion));

}  // namespace

int currentSchemaVersion() { return static_cast<int>(std::size(kMigrations)); }

void migrate(Database& db, int targetVersion) {
  int version = db.userVersion();
  if (version > currentSchemaVersion()) {
    throw DatabaseError(0,
                        "the data file was written by a newer pelmora-server (schema " + std::to_string(version) + ")");
  }
  for (; version < std::min(targetVersion, currentSchemaVersion()); ++version) {
    db.transaction(true, [&] {
      db.execute(kMigrations[version]);
      db.execute(kSetVersion[version]);
    });
  }
}

}  // namespace pelmora::server
