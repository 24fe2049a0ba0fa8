/*
 * Keeps the sign-in pairs and their hash key in the data file, with the key and pairs held as
 * hexadecimal text. secret() reads the key or draws and stores a new one. recall() reads the
 * recent pairs back, and remember() upserts one pair and then trims the table by age and by count.
 * storedBytes() sizes a row the way remember() writes it.
 */
#include "server/api/MemberSources.h"

#include "server/storage/Database.h"
#include "server/storage/StoredSize.h"

#include <sodium.h>

#include <array>
#include <optional>
#include <string>

namespace pelmora::server::memberSources {

namespace {

template <std::size_t size>
std::string hexOf(const std::array<unsigned char, size>& bytes) {
  // sodium_bin2hex writes a terminator after the digits, so the text is one byte longer and
  // pop_back drops it.
  std::string hex(2 * size + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), size);
  hex.pop_back();
  return hex;
}

// Nothing when the text is not exactly `size` bytes in hexadecimal.
template <std::size_t size>
std::optional<std::array<unsigned char, size>> bytesOf(const std::string& hex) {
  std::array<unsigned char, size> bytes{};
  std::size_t length = 0;
  // The length check and the decoded count both guard against partial input: with no ignore set,
  // decoding stops at the first non-hex character and sets `length` short.
  if (hex.size() != 2 * size ||
      sodium_hex2bin(bytes.data(), size, hex.data(), hex.size(), nullptr, &length, nullptr) != 0 || length != size)
    return std::nullopt;
  return bytes;
}

}  // namespace

GuessSecret secret(Database& db) {
  auto& stored = db.statement("SELECT secret FROM member_source_secret WHERE id = 1").with();
  std::optional<GuessSecret> found;
  // A stored key that does not decode leaves `found` empty, so it is handled as if no key were
  // stored.
  if (stored.next()) found = bytesOf<sizeof(GuessSecret)>(stored.text(0));
  stored.done();
  if (found) return *found;
  GuessSecret drawn{};
  randombytes_buf(drawn.data(), drawn.size());
  // A key that cannot be read is replaced: the pairs under it are then no longer found.
  db.statement("DELETE FROM member_sources").with().done();
  // OR REPLACE overwrites the unreadable row that may still sit at id 1.
  db.statement("INSERT OR REPLACE INTO member_source_secret (id, secret) VALUES (1, ?1)").with(hexOf(drawn)).done();
  return drawn;
}

std::vector<std::pair<GuessKey, std::int64_t>> recall(Database& db, std::int64_t sinceMs, std::size_t most) {
  std::vector<std::pair<GuessKey, std::int64_t>> pairs;
  // The inner query keeps the newest `most` rows since `sinceMs`, and the outer one puts them back
  // oldest first.
  auto& rows = db.statement(
                     "SELECT pair, signed_in_ms FROM (SELECT pair, signed_in_ms FROM member_sources "
                     "WHERE signed_in_ms >= ?1 ORDER BY signed_in_ms DESC LIMIT ?2) ORDER BY signed_in_ms")
                   .with(sinceMs, static_cast<std::int64_t>(most));
  while (rows.next()) {
    // A pair whose text does not decode is skipped, so fewer than `most` may come back.
    if (auto pair = bytesOf<sizeof(GuessKey)>(rows.text(0))) pairs.emplace_back(*pair, rows.integer(1));
  }
  return pairs;
}

std::int64_t storedBytes(const GuessKey& pair, std::int64_t userId, std::int64_t atMs) {
  const std::string key = hexOf(pair);
  // The row, keyed by its pair, and an entry in each index, which ends with that key.
  return storedEntryBytes({key, userId, atMs}) + storedEntryBytes({atMs, key}) + storedEntryBytes({userId, key});
}

void remember(Database& db, const GuessKey& pair, std::int64_t userId, std::int64_t atMs, std::int64_t forgetBeforeMs,
              std::size_t most) {
  // A second sign-in of one pair moves its time only forward, so a report that arrives late never
  // makes the row look older.
  db.statement(
        "INSERT INTO member_sources (pair, user_id, signed_in_ms) VALUES (?1, ?2, ?3) ON CONFLICT (pair) DO UPDATE "
        "SET user_id = excluded.user_id, signed_in_ms = max(signed_in_ms, excluded.signed_in_ms)")
      .with(hexOf(pair), userId, atMs)
      .done();
  // Lapsed rows go first, so the trim below counts only live ones. There, max(0, ...) keeps the
  // LIMIT from going negative, which SQLite reads as no limit.
  db.statement("DELETE FROM member_sources WHERE signed_in_ms < ?1").with(forgetBeforeMs).done();
  // At most one row over the bound: this one.
  db.statement(
        "DELETE FROM member_sources WHERE pair IN (SELECT pair FROM member_sources ORDER BY signed_in_ms LIMIT "
        "max(0, (SELECT COUNT(*) FROM member_sources) - ?1))")
      .with(static_cast<std::int64_t>(most))
      .done();
}

}  // namespace pelmora::server::memberSources
