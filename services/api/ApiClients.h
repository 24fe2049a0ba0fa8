#pragma once

#include "platform/http/HttpClient.h"

#include <memory>
#include <string>

namespace pelmora {

class HouseholdScope;

// What every service needs of a client: the HTTP client to send with and the full address of a path.
class UnauthenticatedApiClient {
 public:
  virtual ~UnauthenticatedApiClient() = default;
  virtual HttpClient& http() = 0;
  // The base URL followed directly by `path`, no separator added or removed.
  virtual std::string url(const std::string& path) const = 0;
};

// The same for the signed-in user: requests to the API host carry the bearer token, and a 401 is
// answered by one token renewal and one repeat.
class AuthenticatedApiClient {
 public:
  virtual ~AuthenticatedApiClient() = default;
  virtual HttpClient& http() = 0;
  virtual std::string url(const std::string& path) const = 0;
  // `text` from a server with every token of the session replaced by "<redacted>": a server or a
  // proxy that echoes the Authorization header must not put the token on screen.
  virtual std::string redactTokens(std::string text) const = 0;
  // The household the program's screens show, which every change names; none for a client that
  // names no household (its changes are served as they always were).
  virtual std::shared_ptr<HouseholdScope> household() const { return nullptr; }
};

}  // namespace pelmora
