#pragma once

#include "server/api/ApiRequest.h"
#include "server/api/HouseholdStore.h"
#include "server/api/Reply.h"
#include "server/api/RequestBody.h"
#include "server/api/WireIds.h"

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
  // The household's record named by the path's id, found with `lookup`; a refusal (404) saying
  // `gone` when the id is not one of that kind, or no such record is there (any more).
  template <class Record>
  Record record(const char* idPrefix, std::optional<Record> (HouseholdStore::*lookup)(std::int64_t, std::int64_t),
                const char* gone) const {
    auto id = parseWireId(idPrefix, params.at(0));
    auto found = id ? (store->*lookup)(householdId, *id) : std::nullopt;
    if (!found) throw Refusal(404, gone);
    return std::move(*found);
  }
  // A request names the household its program shows as `?household=`. One named for a household
  // the member no longer belongs to (removed, the household gone, joined another from elsewhere)
  // is refused before anything is read or stored, so that it never lands in the household they
  // are in now. A request that names none is served as it always was.
  void requireNamedHousehold(std::int64_t memberOf) const {
    std::optional<std::string> named = query("household");
    if (!named) return;
    auto id = parseWireId(kIdPrefixHousehold, *named);
    if (!id) throw Refusal(400, "The household must be named by its id.");
    if (*id != memberOf) throw Refusal(403, "You're no longer a member of this household.", "not-a-member");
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

}  // namespace pelmora::server
