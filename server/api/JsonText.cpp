#include "server/api/JsonText.h"

#include <array>
#include <charconv>

namespace pelmora::server {

void JsonText::beginObject() {
  text_ += '{';
  first_ = true;
}

void JsonText::key(std::string_view name) {
  if (!first_) text_ += ',';
  first_ = false;
  text_ += '"';
  text_.append(name);
  text_ += "\":";
}

void JsonText::text(std::string_view key, std::string_view value) {
  this->key(key);
  text_ += '"';
  escaped(value);
  text_ += '"';
}

void JsonText::integer(std::string_view key, std::int64_t value) {
  this->key(key);
  number(value);
}

void JsonText::flag(std::string_view key, bool value) {
  this->key(key);
  text_.append(value ? "true" : "false");
}

// Numbers with a fraction take the tree's own writer: its shortest form that reads back the same,
// and its choice of when to write an exponent.
void JsonText::real(std::string_view key, double value) {
  this->key(key);
  text_.append(Json(value).dump());
}

void JsonText::wireId(std::string_view key, std::string_view prefix, std::int64_t id) {
  this->key(key);
  text_ += '"';
  text_.append(prefix);
  number(id);
  text_ += '"';
}

void JsonText::number(std::int64_t value) {
  std::array<char, 24> digits{};
  auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  text_.append(digits.data(), end);
}

// Runs of bytes that need no escape are appended whole. The bytes of a letter past ASCII are all
// 0x80 or above, so a byte-wise look finds every character that needs one.
void JsonText::escaped(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t run = 0;
  for (std::size_t at = 0; at < value.size(); ++at) {
    const auto byte = static_cast<unsigned char>(value[at]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    text_.append(value.substr(run, at - run));
    run = at + 1;
    switch (byte) {
      case '"':
        text_.append("\\\"");
        break;
      case '\\':
        text_.append("\\\\");
        break;
      case '\b':
        text_.append("\\b");
        break;
      case '\f':
        text_.append("\\f");
        break;
      case '\n':
        text_.append("\\n");
        break;
      case '\r':
        text_.append("\\r");
        break;
      case '\t':
        text_.append("\\t");
        break;
      default:
        text_.append("\\u00");
        text_ += kHex[byte >> 4];
        text_ += kHex[byte & 0xF];
    }
  }
  text_.append(value.substr(run));
}

}  // namespace pelmora::server
