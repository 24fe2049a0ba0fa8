#pragma once

#include <stdexcept>
#include <string>

namespace pelmora {

// A request that got no response. The message is fit to show as it stands and never carries the
// address, its query or any header value, which may hold tokens.
class HttpError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  static HttpError unreachable();     // no connection, or it broke before a whole response came
  static HttpError insecure();        // the secure connection could not be made or verified
  static HttpError invalidAddress();  // the address is malformed or not http(s)
  static HttpError invalidRequest();  // a header that cannot be sent as it stands
};

}  // namespace pelmora
