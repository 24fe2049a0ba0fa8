#pragma once

#include "server/api/Credentials.h"
#include "server/api/HouseholdStore.h"
#include "server/api/Reply.h"
#include "server/storage/Checkpointer.h"
#include "server/storage/Database.h"

#include "platform/time/Clock.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::server {

// One request as the HTTP layer hands it over.
struct ApiRequest {
  std::string method;
  std::string path;                          // below the base path, percent-encoding as sent, without the query
  std::map<std::string, std::string> query;  // decoded
  std::optional<std::string> authorization;  // the "Authorization" header's value
  std::string body;
};

struct Call;

// The household service's routes over its SQLite store: accounts and token pairs, households
// with their members and invitations, budget, calendar, groceries, places, positions and
// arrival/departure events. Every authenticated route answers a missing, unknown or expired
// bearer token with 401 and a "WWW-Authenticate: Bearer" challenge; refusals carry
// {"error": text} and change nothing, since every request runs in one transaction.
// Safe to call from any number of threads: one lock serialises the database, and password
// hashing runs outside it.
class HouseholdApi final {
 public:
  struct Options {
    std::string dataPath = ":memory:";
    std::shared_ptr<const Clock> clock;  // the system clock when empty
    PasswordHashing hashing = PasswordHashing::interactive();
    TokenLifetimes tokens;
  };

  explicit HouseholdApi(Options options);
  ~HouseholdApi();
  HouseholdApi(const HouseholdApi&) = delete;
  HouseholdApi& operator=(const HouseholdApi&) = delete;

  Reply handle(const ApiRequest& request);

  // Runs `work` on the store in one write transaction, under the lock.
  template <class Work>
  decltype(auto) change(Work&& work) {
    std::lock_guard lock(mutex_);
    return db_->transaction(true, [&]() -> decltype(auto) { return work(*store_); });
  }

  const PasswordHashing& hashing() const { return options_.hashing; }

 private:
  struct Route;
  static const std::vector<Route>& routes();

  Reply dispatch(const ApiRequest& request, const std::vector<std::string>& segments);
  std::optional<std::int64_t> authenticate(const ApiRequest& request);
  const std::string& dummyHash();

  Reply login(Call& call);
  Reply signup(Call& call);
  Reply refresh(Call& call);
  Reply logout(Call& call);
  Reply deleteAccount(Call& call);
  Reply budgetSummary(Call& call);
  Reply listTransactions(Call& call);
  Reply createTransaction(Call& call);
  Reply listEvents(Call& call);
  Reply getEvent(Call& call);
  Reply createEvent(Call& call);
  Reply updateEvent(Call& call);
  Reply deleteEvent(Call& call);
  Reply listGroceries(Call& call);
  Reply addGrocery(Call& call);
  Reply updateGrocery(Call& call);
  Reply deleteGrocery(Call& call);
  Reply clearCompletedGroceries(Call& call);
  Reply clearGroceries(Call& call);
  Reply getHousehold(Call& call);
  Reply renameHousehold(Call& call);
  Reply createInvite(Call& call);
  Reply acceptInvite(Call& call);
  Reply leave(Call& call);
  Reply removeMember(Call& call);
  Reply memberHistory(Call& call);
  Reply memberLocations(Call& call);
  Reply geofenceEvents(Call& call);
  Reply uploadLocation(Call& call);
  Reply listPlaces(Call& call);
  Reply createPlace(Call& call);
  Reply updatePlace(Call& call);
  Reply deletePlace(Call& call);

  Json familyJson(std::int64_t householdId, std::int64_t viewerId);
  GroceryRecord findGrocery(const Call& call);
  EventRecord findEvent(const Call& call);
  PlaceRecord findPlace(const Call& call);

  Options options_;
  std::mutex mutex_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<HouseholdStore> store_;
  std::unique_ptr<Checkpointer> checkpointer_;  // declared last: stopped before the database closes
  std::once_flag dummyHashOnce_;
  std::string dummyHash_;
};

}  // namespace pelmora::server
