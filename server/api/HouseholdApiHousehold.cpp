#include "server/api/Bounds.h"
#include "server/api/Call.h"
#include "server/api/NetworkKey.h"
#include "server/api/HouseholdApi.h"
#include "server/api/RecordJson.h"
#include "server/api/WireDates.h"
#include "server/api/WireText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pelmora::server {

namespace {

constexpr std::int64_t kInviteLifetimeMs = 7LL * 24 * 60 * 60 * 1000;

// Codes are read out and typed by people, so case and surrounding blanks do not matter.
std::string typedCode(const std::string& text) {
  std::string code = trim(text);
  std::transform(code.begin(), code.end(), code.begin(),
                 [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  return code;
}

// Why a code lets nobody in, or nothing when it does.
std::optional<Refusal> codeRefusal(const std::optional<InviteRecord>& invite, std::int64_t nowMs) {
  if (!invite) return Refusal(404, "That invite code isn't valid. Check it and try again.");
  if (invite->expiresAtMs <= nowMs) return Refusal(410, "That invite code has expired. Ask for a new one.");
  return std::nullopt;
}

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
  std::string name = boundedText(trim(call.body().text("name")), bounds::kHouseholdName, "household's name");
  HouseholdRecord household = call.store->household(call.householdId);
  if (household.ownerId != call.userId) throw Refusal(403, "Only the owner can rename the household.");
  if (name.empty()) throw Refusal(422, "Enter a name for the household.");
  // A longer name adds data: past the ceiling it is refused like a new record.
  call.store->requireSpaceToRename(household, name);
  call.store->renameHousehold(call.householdId, name);
  return jsonReply(200, familyJson(*call.store, call.householdId, call.userId));
}

Reply HouseholdApi::createInvite(Call& call) {
  InviteRecord invite = call.store->createInvite(call.householdId, kInviteLifetimeMs);
  return jsonReply(201, {{"code", invite.code}, {"expiresAt", instantText(invite.expiresAtMs)}});
}

// Codes are counted per account and per source, and past a few a minute refused before the code
// is even looked at. A source whose accounts guessed too many wrong codes is refused only for
// accounts that guessed wrong themselves: one account's failures never refuse another account's
// right code, while fresh accounts from one source get one check each. Each check is counted
// before it is made, so guesses sent at once cannot pass the limit together; a right code is
// given back. The code is checked by a read, so a guess never takes the write lock; only a code
// that lets the caller in does.
HouseholdApi::CodeGuess HouseholdApi::guessCode(Call& call) {
  CodeGuess guess;
  auto token = accessTokenHash(call.request);
  auto userId = token ? read([&](HouseholdStore& store) { return authenticate(store, *token); }) : std::nullopt;
  if (!userId) {
    guess.answer = challenge();
    return guess;
  }
  guess.token = *token;
  guess.userId = *userId;
  guess.code = typedCode(call.body().text("code"));
  const GuessLimits& limits = options_.limits;
  guess.account = guessKey("member", std::to_string(*userId));
  // A source is counted with the other /64s of its /56, and its /56 with the rest of its home, its
  // /48, which holds the share of two (see NetworkKey).
  const NetworkKey from = NetworkKey::of(call.request.peerAddress);
  guess.source = guessKey("source", from.slash56().key());
  guess.home = guessKey("home", from.slash48().key());
  guess.nowMs = options_.clock->nowMillis();
  const GuessKey account = guess.account;
  const GuessKey source = guess.source;
  const GuessKey home = guess.home;
  std::int64_t waitMs = codeGuesses_.admit(
      {account, source, home}, guess.nowMs,
      [&](GuessLimiter::Window& window) {
        // A busy source (or home) is refused only for the accounts that guessed wrong from it: it
        // lets go when either does.
        const std::int64_t busy = std::max(window.untilBelow(source, limits.codesPerSource),
                                           window.untilBelow(home, 2 * limits.codesPerSource));
        return std::max(window.untilBelow(account, limits.codesPerAccount),
                        std::min(busy, window.untilBelow(account, 1)));
      },
      from);
  if (waitMs > 0) {
    guess.answer = tooMany(waitMs, "Too many wrong invite codes. Wait a minute, then try again.");
    return guess;
  }
  guess.invite = read([&](HouseholdStore& store) { return store.invite(guess.code); });
  if (auto refusal = codeRefusal(guess.invite, guess.nowMs)) throw *refusal;
  return guess;
}

Reply HouseholdApi::acceptInvite(Call& call) {
  CodeGuess guess = guessCode(call);
  if (guess.answer) return *guess.answer;
  Reply joined = change([&](HouseholdStore& store) {
    // The sign-in, or the code, may have ended since they were read.
    if (!authenticate(store, guess.token)) return challenge();
    call.requireNamedHousehold(store.user(guess.userId)->householdId);
    if (auto refusal = codeRefusal(store.invite(guess.code), store.now())) throw *refusal;
    store.moveInto(guess.userId, guess.invite->householdId);
    return jsonReply(200, familyJson(store, guess.invite->householdId, guess.userId));
  });
  if (joined.status == 200) codeGuesses_.forgive({guess.account, guess.source, guess.home}, guess.nowMs);
  return joined;
}

// Whether a code would let the caller in, without moving them: a join that would end the caller's
// own household is asked about only once the code is known to be good. Counted as a join's guess.
Reply HouseholdApi::checkInvite(Call& call) {
  CodeGuess guess = guessCode(call);
  if (guess.answer) return *guess.answer;
  codeGuesses_.forgive({guess.account, guess.source, guess.home}, guess.nowMs);
  return jsonReply(200, {{"code", guess.invite->code}, {"expiresAt", instantText(guess.invite->expiresAtMs)}});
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
