#pragma once

#include "services/values/Record.h"

#include <iosfwd>
#include <string>
#include <utility>

namespace pelmora {

// The signed-in user. Never changed in place: a token renewal makes a changed copy.
struct Session {
  // A constructor rather than an aggregate: g++ 12 destroys aggregate temporaries made inside a
  // co_await expression twice.
  Session(std::string email, std::string accessToken, std::string refreshToken, std::string userId)
      : email(std::move(email)),
        accessToken(std::move(accessToken)),
        refreshToken(std::move(refreshToken)),
        userId(std::move(userId)) {}

  std::string email;
  std::string accessToken;
  std::string refreshToken;  // may be empty
  std::string userId;        // may be empty

  // Tokens are redacted: this text may end up in a log or a test's output.
  PELMORA_RECORD(Session, email, accessToken, refreshToken, userId)
  PELMORA_SECRET_FIELDS(accessToken, refreshToken)
};

}  // namespace pelmora
