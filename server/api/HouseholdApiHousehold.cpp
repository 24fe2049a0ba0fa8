#include "server/api/Call.h"
#include "server/api/RecordJson.h"
#include "server/api/WireText.h"

#include <algorithm>

namespace pelmora::server {

namespace {

constexpr std::int64_t kInviteLifetimeMs = 7LL * 24 * 60 * 60 * 1000;

std::optional<std::int64_t> memberOf(const std::vector<MemberRecord>& members, const std::string& wireUserId) {
  auto id = parseWireId(kIdPrefixUser, wireUserId);
  if (!id) return std::nullopt;
  bool found =
      std::any_of(members.begin(), members.end(), [&](const MemberRecord& member) { return member.userId == *id; });
  return found ? id : std::nullopt;
}

}  // namespace

Json HouseholdApi::familyJson(HouseholdStore& store, std::int64_t householdId, std::int64_t viewerId) {
  HouseholdRecord household = store.household(householdId);
  Json members = Json::array();
  for (const MemberRecord& member : store.members(householdId)) {
    members.push_back({{"userId", wireId(kIdPrefixUser, member.userId)},
                       {"name", member.name},
                       {"role", member.userId == household.ownerId ? "owner" : "member"},
                       {"isYou", member.userId == viewerId}});
  }
  return {{"id", wireId(kIdPrefixHousehold, household.id)},
          {"name", household.name},
          {"myRole", household.ownerId == viewerId ? "owner" : "member"},
          {"members", members}};
}

Reply HouseholdApi::getHousehold(Call& call) {
  return jsonReply(200, familyJson(*call.store, call.householdId, call.userId));
}

Reply HouseholdApi::renameHousehold(Call& call) {
  std::string name = trim(call.body().text("name"));
  if (call.store->household(call.householdId).ownerId != call.userId)
    throw Refusal(403, "Only the owner can rename the household.");
  if (name.empty()) throw Refusal(422, "Enter a name for the household.");
  call.store->renameHousehold(call.householdId, name);
  return jsonReply(200, familyJson(*call.store, call.householdId, call.userId));
}

Reply HouseholdApi::createInvite(Call& call) {
  InviteRecord invite = call.store->createInvite(call.householdId, kInviteLifetimeMs);
  return jsonReply(201, {{"code", invite.code}, {"expiresAt", instantText(invite.expiresAtMs)}});
}

// Codes are read out and typed by people, so case and surrounding blanks do not matter.
Reply HouseholdApi::acceptInvite(Call& call) {
  std::string code = trim(call.body().text("code"));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  auto invite = call.store->invite(code);
  if (!invite) throw Refusal(404, "That invite code isn't valid. Check it and try again.");
  if (invite->expiresAtMs <= call.store->now()) throw Refusal(410, "That invite code has expired. Ask for a new one.");
  call.store->moveInto(call.userId, invite->householdId);
  return jsonReply(200, familyJson(*call.store, invite->householdId, call.userId));
}

Reply HouseholdApi::leave(Call& call) {
  if (call.store->members(call.householdId).size() == 1)
    throw Refusal(409, "You're the only member of this household.");
  call.store->startHousehold(call.userId);
  return jsonReply(200, familyJson(*call.store, call.store->user(call.userId)->householdId, call.userId));
}

Reply HouseholdApi::removeMember(Call& call) {
  if (call.store->household(call.householdId).ownerId != call.userId)
    throw Refusal(403, "Only the owner can remove members.");
  if (call.params.at(0) == wireId(kIdPrefixUser, call.userId))
    throw Refusal(422, "You can't remove yourself. Leave the household instead.");
  auto memberId = memberOf(call.store->members(call.householdId), call.params.at(0));
  if (!memberId) throw Refusal(404, "That person isn't in your household.");
  call.store->startHousehold(*memberId);
  return jsonReply(200, familyJson(*call.store, call.householdId, call.userId));
}

Reply HouseholdApi::memberHistory(Call& call) {
  auto memberId = memberOf(call.store->members(call.householdId), call.params.at(0));
  if (!memberId) throw Refusal(404, "That person isn't in your household.");
  return jsonListReply(call.store->history(call.householdId, *memberId));
}

Reply HouseholdApi::memberLocations(Call& call) {
  Json list = Json::array();
  for (const MemberPosition& member : call.store->memberPositions(call.householdId)) {
    list.push_back({{"userId", wireId(kIdPrefixUser, member.userId)},
                    {"name", member.name},
                    {"initial", initialOf(member.name)},
                    {"latitude", member.position.latitude},
                    {"longitude", member.position.longitude},
                    {"updatedAt", instantText(member.position.timestampMs)},
                    {"isYou", member.userId == call.userId}});
  }
  return jsonReply(200, list);
}

Reply HouseholdApi::geofenceEvents(Call& call) { return jsonListReply(call.store->geofenceEvents(call.householdId)); }

}  // namespace pelmora::server
