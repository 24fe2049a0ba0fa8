#include "server/api/ApiRequest.h"

#include "server/api/WireText.h"

namespace pelmora::server {

// "Bearer", in any case, then one or more blanks and the token; the field's own surrounding
// blanks are gone already. Another scheme, or "Bearer" run into its token, is no bearer token.
std::optional<std::string> bearerToken(const ApiRequest& request) {
  if (!request.authorization) return std::nullopt;
  std::string_view value = *request.authorization;
  constexpr std::string_view kScheme = "bearer";
  if (value.size() < kScheme.size() || lowercase(std::string(value.substr(0, kScheme.size()))) != kScheme)
    return std::nullopt;
  value.remove_prefix(kScheme.size());
  if (!value.empty() && value.front() != ' ') return std::nullopt;
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return std::string(value);
}

std::optional<TokenHash> accessTokenHash(const ApiRequest& request) {
  auto token = bearerToken(request);
  return token ? TokenHash::of(*token) : std::nullopt;
}

}  // namespace pelmora::server
