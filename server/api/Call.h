#pragma once

#include "server/api/HouseholdApi.h"
#include "server/api/RequestBody.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::server {

// The caller of one route: the request, its decoded path parameters and, on authenticated
// routes, the signed-in user and their household.
struct Call {
  const ApiRequest& request;
  std::vector<std::string> params;
  HouseholdStore* store = nullptr;  // the transaction's store; none on the password routes
  std::int64_t userId = 0;
  std::int64_t householdId = 0;

  RequestBody body() const { return RequestBody(request.body); }
  std::optional<std::string> query(const char* key) const {
    auto it = request.query.find(key);
    if (it == request.query.end()) return std::nullopt;
    return it->second;
  }
};

// The token of an "Authorization: Bearer ..." header, or nothing for another scheme.
std::optional<std::string> bearerToken(const ApiRequest& request);

}  // namespace pelmora::server
