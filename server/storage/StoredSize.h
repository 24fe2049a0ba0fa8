#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::server {

// What SQLite stores for one value of a row: the type code in the row's header and the bytes of
// the value itself. Text counts its UTF-8 bytes, whatever its JSON form would take; an integer
// takes 0 to 8 bytes by its size; a real with no fraction is kept as an integer.
class StoredValue final {
 public:
  // The row id of a table whose id is its key: kept apart from the row, so the row holds nothing.
  static StoredValue rowId() { return StoredValue(0, 0); }
  StoredValue(std::int64_t value);  // NOLINT(google-explicit-constructor): a row is a list of values
  StoredValue(int value) : StoredValue(static_cast<std::int64_t>(value)) {}      // NOLINT
  StoredValue(bool value) : StoredValue(static_cast<std::int64_t>(value)) {}     // NOLINT
  StoredValue(double value);                                                     // NOLINT
  StoredValue(std::string_view text);                                            // NOLINT
  StoredValue(const std::string& text) : StoredValue(std::string_view(text)) {}  // NOLINT
  StoredValue(const char* text) : StoredValue(std::string_view(text)) {}         // NOLINT
  StoredValue(const std::optional<std::string>& text);                           // NOLINT
  StoredValue(const std::optional<double>& value);                               // NOLINT

  std::int64_t typeCode() const { return typeCode_; }
  std::int64_t bytes() const { return bytes_; }

 private:
  StoredValue(std::int64_t typeCode, std::int64_t bytes) : typeCode_(typeCode), bytes_(bytes) {}

  std::int64_t typeCode_;
  std::int64_t bytes_;
};

// The bytes a b-tree page gives one entry of these values: the row's header and values, the
// lengths in front of it, its place in the page's list of entries, and a share of what a page
// and its parent keep besides (headers, the entry that points to the page). A table entry also
// keeps its row id. What the file's pages hold grows by no more than this for each entry added.
std::int64_t storedEntryBytes(std::initializer_list<StoredValue> values, bool withRowId = false);

}  // namespace pelmora::server
