#pragma once

#include "server/api/GuessLimiter.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pelmora::server {

class Database;

// What the sign-in limits know of members, kept in the data file so that a restart, an upgrade or a
// crash forgets none: each account and source that signed in, as a keyed hash of the two (the
// address is never stored), with when it last did. The hash's key is drawn once per file and kept
// in it. Rows go with their account, lapse after the limits' memory, and are at most `most`: past
// it the oldest goes. Each call runs in the caller's transaction.
namespace memberSources {

// The file's key, drawn and stored the first time (in a write transaction).
GuessSecret secret(Database& db);
// The pairs that signed in at or after `sinceMs`, oldest first, at most `most`.
std::vector<std::pair<GuessKey, std::int64_t>> recall(Database& db, std::int64_t sinceMs, std::size_t most);
// What the file keeps of the row of `pair`: the row and its index entries.
std::int64_t storedBytes(const GuessKey& pair, std::int64_t userId, std::int64_t atMs);
// `pair` of account `userId` signed in at `atMs`; the store's rememberSource() also counts it.
void remember(Database& db, const GuessKey& pair, std::int64_t userId, std::int64_t atMs, std::int64_t forgetBeforeMs,
              std::size_t most);

}  // namespace memberSources

}  // namespace pelmora::server
