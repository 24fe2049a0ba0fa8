// The request bodies of the local household service: the first byte picks a route that reads a
// JSON body, the rest is the body. Every answer must be a known status with a JSON body that
// serialises (only 204 goes without), never a 500, and a refusal must leave the household as it
// was. One in-memory service with the demo household serves many inputs; it is made afresh now
// and then so that what the accepted bodies add never slows the run down.

#include "server/api/Credentials.h"
#include "server/api/DemoSeed.h"
#include "server/api/HouseholdApi.h"
#include "server/api/HouseholdStore.h"

#include "platform/time/Clock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::server {
namespace {

constexpr std::int64_t kStartMillis = 1'700'000'000'000;
constexpr int kInputsPerService = 4000;
const char* const kDemoPassword = "fuzzing demo password";

struct Target {
  const char* method;
  std::string path;
  bool signedIn;
};

// Everything one household shows, so that a refusal can be checked to have changed nothing.
std::string householdFingerprint(HouseholdStore& store, std::int64_t userId) {
  auto user = store.user(userId);
  if (!user) return "gone";
  HouseholdRecord household = store.household(user->householdId);
  std::string print = std::to_string(household.id) + '|' + household.name + '|' + std::to_string(household.ownerId);
  for (const MemberRecord& member : store.members(household.id)) print += "|m" + std::to_string(member.userId);
  for (const GroceryRecord& item : store.groceries(household.id)) {
    print += "|g" + std::to_string(item.id) + item.name + '\x1f' + item.quantity + (item.checked ? "x" : "o");
  }
  for (const EventRecord& event : store.events(household.id)) {
    print += "|e" + std::to_string(event.id) + event.title + '\x1f' + event.date + event.time + '\x1f' + event.notes;
  }
  for (const PlaceRecord& place : store.places(household.id)) {
    print += "|p" + std::to_string(place.id) + place.name + '\x1f' + place.address.value_or("-") +
             std::to_string(place.latitude) + std::to_string(place.longitude) + std::to_string(place.radiusMeters);
  }
  print += "|t" + std::to_string(store.transactions(household.id, "", 0).size());
  print += "|h" + std::to_string(store.history(household.id, userId).size());
  print += "|f" + std::to_string(store.geofenceEvents(household.id).size());
  return print;
}

// The demo household, its owner signed in, a second household with an open invitation, and
// the routes that read a body, with ids that exist.
class Service final {
 public:
  Service() {
    HouseholdApi::Options options;
    options.clock = std::make_shared<TestClock>(kStartMillis);
    options.hashing = PasswordHashing::cheapestForTests();
    api_ = std::make_unique<HouseholdApi>(options);
    const std::string hash = Credentials::hashPassword(kDemoPassword, options.hashing);
    std::string invite;
    std::int64_t groceryId = 0, eventId = 0, placeId = 0;
    api_->change([&](HouseholdStore& store) {
      demoId_ = seedDemo(store, hash).ownerId;
      std::int64_t householdId = store.user(demoId_)->householdId;
      groceryId = store.groceries(householdId).front().id;
      eventId = store.events(householdId).front().id;
      placeId = store.places(householdId).front().id;
      std::int64_t guestId = store.createUser("guest@example.com", hash, "Guest");
      invite = store.createInvite(store.user(guestId)->householdId, 7LL * 24 * 60 * 60 * 1000).code;
    });
    Reply signIn = call("POST", "/auth/login",
                        std::string(R"({"email":")") + kDemoEmail + R"(","password":")" + kDemoPassword + "\"}", false);
    if (signIn.status != 200) std::abort();
    authorization_ = "Bearer " + (*signIn.body)["accessToken"].get<std::string>();
    const std::string grocery = "/groceries/g" + std::to_string(groceryId);
    const std::string event = "/events/e" + std::to_string(eventId);
    const std::string place = "/places/p" + std::to_string(placeId);
    targets_ = {
        {"POST", "/auth/login", false},
        {"POST", "/auth/signup", false},
        {"POST", "/auth/refresh", false},
        {"POST", "/auth/logout", false},
        {"POST", "/transactions", true},
        {"POST", "/events", true},
        {"PUT", event, true},
        {"POST", "/groceries", true},
        {"PUT", grocery, true},
        {"POST", "/places", true},
        {"PATCH", place, true},
        {"POST", "/location", true},
        {"PATCH", "/household", true},
        {"POST", "/household/invitations/accept", true},
    };
    invite_ = invite;
  }

  bool worn() { return ++inputs_ > kInputsPerService; }

  void run(const std::uint8_t* data, std::size_t size) {
    const Target& target = targets_[data[0] % targets_.size()];
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    // The seeds cannot know the invitation's random code; "INVITE" stands for it.
    if (auto at = body.find("INVITE"); at != std::string::npos) body.replace(at, 6, invite_);
    const std::string before = fingerprint();
    Reply reply = call(target.method, target.path, body, target.signedIn);
    check(reply);
    if (reply.status >= 400 && fingerprint() != before) std::abort();
  }

 private:
  Reply call(const char* method, const std::string& path, const std::string& body, bool signedIn) {
    ApiRequest request{method, path, {}, std::nullopt, body, NetAddress::fromText("127.0.0.1")};
    // Signing out with the demo owner's token would end the sign-in every other route needs.
    if (signedIn) request.authorization = authorization_;
    return api_->handle(request);
  }

  static void check(const Reply& reply) {
    switch (reply.status) {
      case 200:
      case 201:
      case 400:
      case 401:
      case 403:
      case 404:
      case 409:
      case 410:
      case 422:
      case 429:
        if (reply.text) {
          // A list written as text: it must read back as an array (parse throws, and so fails, otherwise).
          if (reply.body || !Json::parse(*reply.text).is_array()) std::abort();
          break;
        }
        if (!reply.body || (!reply.body->is_object() && !reply.body->is_array())) std::abort();
        (void)reply.body->dump();  // throws, and so fails, for text that is not UTF-8
        break;
      case 204:
        if (reply.body || reply.text) std::abort();
        break;
      default:
        std::abort();
    }
  }

  std::string fingerprint() {
    return api_->change([this](HouseholdStore& store) { return householdFingerprint(store, demoId_); });
  }

  std::unique_ptr<HouseholdApi> api_;
  std::int64_t demoId_ = 0;
  std::string authorization_;
  std::string invite_;
  std::vector<Target> targets_;
  int inputs_ = 0;
};

}  // namespace
}  // namespace pelmora::server

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<pelmora::server::Service> service;
  if (size == 0) return 0;
  if (!service || service->worn()) {
    service.reset();
    service = std::make_unique<pelmora::server::Service>();
  }
  service->run(data, size);
  return 0;
}
