#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace pelmora {

class AuthenticatedApiClient;
struct HttpResponse;

// A service operation's failure; its message is the text a screen shows as it stands.
class ServiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The status rule the budget, calendar and groceries services share: 401 and 422 have texts of
// their own, any other status gives `fallback` + " (" + status + ").".
ServiceError failure(int status, const std::string& fallback);

// The same rule, except that a refusal the service explained (a 422, 429 or 507 whose body holds a
// non-blank "error" text) is told in the service's own words, with any token of `api` redacted.
ServiceError failure(const AuthenticatedApiClient& api, const HttpResponse& response, const std::string& fallback);

// The non-blank "error" text of an answer's body; nothing for a body without one or not JSON at all.
std::optional<std::string> serviceErrorText(const std::string& body);

}  // namespace pelmora
