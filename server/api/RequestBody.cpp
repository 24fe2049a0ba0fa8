/*
 * Reads a request body by first scanning its raw text for nesting depth and key count, then
 * parsing it into a sorted-map JSON tree that serves typed reads of its top-level keys. Required
 * readers throw the 422 from invalid() for a missing or mistyped key. Optional ones give nothing
 * for a missing key or a null but still refuse a wrong type. textIfPresent gives nothing for any
 * non-string.
 */
#include "server/api/RequestBody.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace pelmora::server {

namespace {

Refusal invalid(const char* key) {
  return Refusal(422, std::string("\"") + key + "\" is missing or has the wrong type.");
}

// Far beyond any request, which is one flat object of a few keys: a body of half a million
// levels or a hundred thousand keys costs as many allocations to build and to free, so it is
// refused from its text before it is parsed.
constexpr int kMaxDepth = 64;
constexpr int kMaxKeys = 1000;

// Tracks whether each character lies inside a string, so brackets and colons in a value such as
// "a:{b" are not counted; text that is malformed in other ways is left for the parser to refuse.
void checkShape(std::string_view text) {
  int depth = 0, keys = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) throw Refusal(400, "The request body is nested too deeply.");
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (c == ':') {  // one outside strings for every key
      // Every colon outside strings counts, nested objects included, so the limit covers the whole
      // body.
      if (++keys > kMaxKeys) throw Refusal(400, "The request body has too many keys.");
    }
  }
}

}  // namespace

RequestBody::RequestBody(const std::string& text) {
  checkShape(text);
  // Parsed without exceptions: malformed text yields a discarded value, which is refused next as
  // 400.
  json_ = Tree::parse(text, nullptr, false);
  // A top-level array, string, number or null is refused alike.
  if (json_.is_discarded() || !json_.is_object()) throw Refusal(400, "The request body must be a JSON object.");
}

const RequestBody::Tree* RequestBody::find(const char* key) const {
  auto it = json_.find(key);
  return it == json_.end() ? nullptr : &*it;
}

std::string RequestBody::text(const char* key) const {
  const Tree* value = find(key);
  if (!value || !value->is_string()) throw invalid(key);
  return value->get<std::string>();
}

std::optional<std::string> RequestBody::optionalText(const char* key) const {
  const Tree* value = find(key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_string()) throw invalid(key);
  return value->get<std::string>();
}

std::optional<std::string> RequestBody::textIfPresent(const char* key) const {
  const Tree* value = find(key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

double RequestBody::number(const char* key) const {
  auto value = optionalNumber(key);
  if (!value) throw invalid(key);
  return *value;
}

std::optional<double> RequestBody::optionalNumber(const char* key) const {
  const Tree* value = find(key);
  if (!value || value->is_null()) return std::nullopt;
  // A non-finite value is refused as 422.
  if (!value->is_number() || !std::isfinite(value->get<double>())) throw invalid(key);
  return value->get<double>();
}

std::int64_t RequestBody::integer(const char* key) const {
  auto value = optionalInteger(key);
  if (!value) throw invalid(key);
  return *value;
}

std::optional<std::int64_t> RequestBody::optionalInteger(const char* key) const {
  const Tree* value = find(key);
  if (!value || value->is_null()) return std::nullopt;
  // A number written with a fraction or exponent, such as 2.0, is stored as a float and refused.
  if (!value->is_number_integer()) throw invalid(key);
  // Large positive integers are held unsigned; anything above the int64 maximum, such as
  // 9223372036854775808, does not fit and is refused.
  if (value->is_number_unsigned() &&
      value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    throw invalid(key);
  }
  return value->get<std::int64_t>();
}

bool RequestBody::flag(const char* key) const {
  const Tree* value = find(key);
  if (!value || !value->is_boolean()) throw invalid(key);
  return value->get<bool>();
}

}  // namespace pelmora::server
