#pragma once

#include "server/api/Credentials.h"
#include "server/api/NetAddress.h"

#include <map>
#include <optional>
#include <string>

namespace pelmora::server {

// One request as the HTTP layer hands it over.
struct ApiRequest {
  std::string method;
  std::string path;                          // below the base path, percent-encoding as sent, without the query
  std::map<std::string, std::string> query;  // decoded
  std::optional<std::string> authorization;  // the "Authorization" header's value
  std::string body;
  NetAddress peerAddress;  // the client's address
};

// The token of an "Authorization: Bearer ..." header, or nothing for another scheme.
std::optional<std::string> bearerToken(const ApiRequest& request);
// What is stored of the request's bearer token, or nothing when it carries none of ours.
std::optional<TokenHash> accessTokenHash(const ApiRequest& request);

}  // namespace pelmora::server
