#pragma once

#include <stdexcept>
#include <string>

namespace pelmora {

// A service operation's failure; its message is the text a screen shows as it stands.
class ServiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The status rule the budget, calendar and groceries services share: 401 and 422 have texts of
// their own, any other status gives `fallback` + " (" + status + ").".
ServiceError failure(int status, const std::string& fallback);

}  // namespace pelmora
