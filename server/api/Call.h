#pragma once

#include "server/api/HouseholdApi.h"
#include "server/api/RequestBody.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::server {

// The caller of one route: the request, its decoded path parameters and, on authenticated
// routes, the signed-in user and their household.
struct Call {
  Call(const ApiRequest& request, std::vector<std::string> params) : request(request), params(std::move(params)) {}

  const ApiRequest& request;
  std::vector<std::string> params;
  HouseholdStore* store = nullptr;  // the transaction's store; none on the password routes
  std::int64_t userId = 0;
  std::int64_t householdId = 0;

  // The body, parsed once: before the transaction, so that a long body is never read under the
  // write lock. A body that is not a JSON object is refused only when a route asks for it.
  const RequestBody& body() {
    readBody();
    if (bodyRefusal_) throw *bodyRefusal_;
    return *body_;
  }
  void readBody() {
    if (body_ || bodyRefusal_) return;
    try {
      body_.emplace(request.body);
    } catch (const Refusal& refusal) {
      bodyRefusal_ = refusal;
    }
  }
  std::optional<std::string> query(const char* key) const {
    auto it = request.query.find(key);
    if (it == request.query.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::optional<RequestBody> body_;
  std::optional<Refusal> bodyRefusal_;
};

// The token of an "Authorization: Bearer ..." header, or nothing for another scheme.
std::optional<std::string> bearerToken(const ApiRequest& request);
// What is stored of the request's bearer token, or nothing when it carries none of ours.
std::optional<TokenHash> accessTokenHash(const ApiRequest& request);

}  // namespace pelmora::server
