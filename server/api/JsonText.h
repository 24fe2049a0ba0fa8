#pragma once

#include "server/api/Reply.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::server {

// JSON objects written straight onto a text, member by member, in the very bytes Json::dump()
// gives for the same tree: no tree, no text of a member's own, nothing allocated but the text's
// growth. Texts must be well-formed UTF-8 (as every text the store reads is); they are escaped as
// dump() escapes them.
class JsonText final {
 public:
  explicit JsonText(std::string& text) : text_(text) {}

  void beginObject();
  void endObject() { text_ += '}'; }

  void text(std::string_view key, std::string_view value);
  // Left out when empty, as a tree leaves out a member it was never given.
  void optionalText(std::string_view key, const std::optional<std::string>& value) {
    if (value) text(key, *value);
  }
  void integer(std::string_view key, std::int64_t value);
  void flag(std::string_view key, bool value);
  void real(std::string_view key, double value);
  void optionalReal(std::string_view key, const std::optional<double>& value) {
    if (value) real(key, *value);
  }
  // A record's id as the wire carries it: its kind's prefix and its row number ("g12").
  void wireId(std::string_view key, std::string_view prefix, std::int64_t id);

 private:
  void key(std::string_view name);
  void escaped(std::string_view value);
  void number(std::int64_t value);

  std::string& text_;
  bool first_ = true;
};

}  // namespace pelmora::server
