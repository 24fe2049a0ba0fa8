#include "server/api/HouseholdApi.h"

namespace pelmora::server {

std::optional<std::int64_t> HouseholdApi::householdOf(const ApiRequest& request) {
  try {
    return read([&](HouseholdStore& store) -> std::optional<std::int64_t> {
      auto userId = authenticate(store, request);
      if (!userId) return std::nullopt;
      auto user = store.user(*userId);
      if (!user) return std::nullopt;
      return user->householdId;
    });
  } catch (const std::exception&) {
    return std::nullopt;  // the request itself meets the fault again, and reports it
  }
}

}  // namespace pelmora::server
