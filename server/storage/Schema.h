#pragma once

namespace pelmora::server {

class Database;

// The schema version this program writes ("PRAGMA user_version").
int currentSchemaVersion();

// Brings the database up to the current schema (or an older `targetVersion`, which only tests
// of a migration want), one migration per transaction. Refuses a database written by a newer
// program rather than guessing at its layout.
void migrate(Database& db, int targetVersion = currentSchemaVersion());

}  // namespace pelmora::server
