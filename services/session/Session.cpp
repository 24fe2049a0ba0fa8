/*
 * Builds Session's text form for logs and test output, where each token shows only as empty or
 * "<redacted>", never its value.
 */
#include "services/session/Session.h"

#include "services/api/Redacted.h"

#include <ostream>

namespace pelmora {

std::string Session::toString() const {
  return "Session(email=" + email + ", accessToken=" + redacted(accessToken) +
         ", refreshToken=" + redacted(refreshToken) + ", userId=" + userId + ")";
}

std::ostream& operator<<(std::ostream& out, const Session& session) { return out << session.toString(); }

}  // namespace pelmora
