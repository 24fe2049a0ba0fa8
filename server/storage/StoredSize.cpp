#include "server/storage/StoredSize.h"

#include <cmath>

namespace pelmora::server {

namespace {

// The bytes of SQLite's variable-length integer.
std::int64_t varintBytes(std::uint64_t value) {
  std::int64_t bytes = 1;
  while (value >= 0x80 && bytes < 9) {
    value >>= 7;
    ++bytes;
  }
  return bytes;
}

std::int64_t integerBytes(std::int64_t value) {
  if (value == 0 || value == 1) return 0;
  const std::uint64_t magnitude = value < 0 ? ~static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  if (magnitude < 0x80) return 1;
  if (magnitude < 0x8000) return 2;
  if (magnitude < 0x800000) return 3;
  if (magnitude < 0x80000000) return 4;
  if (magnitude < 0x800000000000) return 6;
  return 8;
}

std::int64_t integerTypeCode(std::int64_t bytes) {
  switch (bytes) {
    case 0:
      return 8;
    case 6:
      return 5;
    case 8:
      return 6;
    default:
      return bytes;
  }
}

// Room per entry for what a page and its parent keep besides the entries: a new page's header and
// the entry in its parent that points to it come with every few entries added.
constexpr std::int64_t kPageShare = 16;
// The entry's place in its page's list of entries.
constexpr std::int64_t kEntryPointer = 2;

}  // namespace

StoredValue::StoredValue(std::int64_t value) : StoredValue(integerTypeCode(integerBytes(value)), integerBytes(value)) {}

// A real column keeps a value with no fraction as an integer (within 64 bits).
StoredValue::StoredValue(double value) : StoredValue(7, 8) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.2e18) {
    *this = StoredValue(static_cast<std::int64_t>(value));
  }
}

StoredValue::StoredValue(std::string_view text)
    : StoredValue(static_cast<std::int64_t>(text.size()) * 2 + 13, static_cast<std::int64_t>(text.size())) {}

StoredValue::StoredValue(const std::optional<std::string>& text) : StoredValue(0, 0) {
  if (text) *this = StoredValue(std::string_view(*text));
}

StoredValue::StoredValue(const std::optional<double>& value) : StoredValue(0, 0) {
  if (value) *this = StoredValue(*value);
}

std::int64_t storedEntryBytes(std::initializer_list<StoredValue> values, bool withRowId) {
  std::int64_t header = 0;
  std::int64_t body = 0;
  for (const StoredValue& value : values) {
    header += varintBytes(static_cast<std::uint64_t>(value.typeCode()));
    body += value.bytes();
  }
  header += varintBytes(static_cast<std::uint64_t>(header + 1));
  const std::int64_t payload = header + body;
  // The payload's length in front of it, and the row id (at most 9 bytes) for a table's entry.
  return payload + varintBytes(static_cast<std::uint64_t>(payload)) + (withRowId ? 9 : 0) + kEntryPointer + kPageShare;
}

}  // namespace pelmora::server
