/*
 * Builds record ids with a kind prefix and parses them back, refusing any other prefix.
 */
#include "server/api/WireIds.h"

#include "server/api/WireText.h"

namespace pelmora::server {

std::string wireId(std::string_view prefix, std::int64_t id) { return std::string(prefix) + std::to_string(id); }

std::optional<std::int64_t> parseWireId(std::string_view prefix, std::string_view text) {
  if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = text.substr(prefix.size());
  // Eighteen digits always fit in int64_t, so stoll cannot overflow; refusing a leading zero gives
  // each row one spelling and rules out row 0.
  if (!allDigits(digits) || digits.size() > 18 || digits.front() == '0') return std::nullopt;
  return std::stoll(std::string(digits));
}

}  // namespace pelmora::server
