#include "server/api/Bounds.h"
#include "server/api/Call.h"
#include "server/api/EmailAddress.h"
#include "server/api/HouseholdApi.h"
#include "server/api/RecordJson.h"
#include "server/api/WireText.h"

#include <utility>
#include <vector>

namespace pelmora::server {

// Password hashing is slow on purpose, so it runs outside any transaction.

namespace {

// What sign-in guesses are counted under: the account as it is found by its address, known or
// not (so that a refusal tells nothing about whether it exists), its source, and the two together.
std::vector<std::string> signInGuessers(const std::string& email, const std::string& peerAddress) {
  std::string account = "account " + (EmailAddress::isClean(email) ? EmailAddress::key(email) : email);
  std::string source = "source " + guessSource(peerAddress);
  return {account, source, account + " from " + source};
}

}  // namespace

// Sign-ins are counted before the password is checked and given back when it is right. An
// account takes 15 checks in 30 s; past them only sources that have signed in to it before are
// still checked (each up to the same 15), so the holder of the password gets in from where they
// usually do while a stranger's guesses are refused. A source with too many wrong passwords is
// refused only for the accounts it guessed wrong, so another account's sign-in from it still goes
// through.
Reply HouseholdApi::login(Call& call) {
  const RequestBody& body = call.body();
  std::string email = body.text("email");
  std::string password = body.text("password");
  if (isBlank(email) || password.empty()) throw Refusal(422, "Enter your email and password.");
  const GuessLimits& limits = options_.limits;
  std::vector<std::string> guessers = signInGuessers(trim(email), call.request.peerAddress);
  std::int64_t nowMs = options_.clock->nowMillis();
  std::vector<GuessLimiter::Rule> rules{{{2, limits.passwordsPerAccount}}, {{1, limits.passwordsPerSource}, {2, 1}}};
  if (knownSources_.count(guessers[2], nowMs) == 0) rules.push_back({{0, limits.passwordsPerAccount}});
  if (auto refused = guessRefused(passwordGuesses_, guessers, rules, nowMs,
                                  "Too many sign-in attempts. Wait a moment, then try again."))
    return *refused;
  std::optional<UserRecord> user = read([&](HouseholdStore& store) { return store.userByEmail(email); });
  bool verified = verifyPassword(user ? user->passwordHash : dummyHash(), password);
  if (!user || !verified) throw Refusal(401, "Invalid email or password.");
  Reply signedIn = change([&](HouseholdStore& store) {
    // The account may have gone, or changed its password, while the hash was checked.
    auto current = store.user(user->id);
    if (!current || current->passwordHash != user->passwordHash) throw Refusal(401, "Invalid email or password.");
    TokenPair pair = store.issueTokens(user->id);
    return jsonReply(200, {{"user", {{"userId", wireId(kIdPrefixUser, user->id)}, {"email", user->email}}},
                           {"accessToken", pair.accessToken},
                           {"refreshToken", pair.refreshToken}});
  });
  passwordGuesses_.forgive(guessers, nowMs);
  knownSources_.admit({guessers[2]}, {}, nowMs);
  return signedIn;
}

// An address with a control or invisible character would make an account that looks like
// another one; it is no valid address here. Sign-ups are counted per source, the ones that find
// the address taken too, so neither new accounts nor answers about which addresses exist come
// faster than a few a minute.
Reply HouseholdApi::signup(Call& call) {
  const RequestBody& body = call.body();
  std::string name = boundedText(body.text("name"), bounds::kPersonName, "name");
  std::string email = trim(body.text("email"));
  std::string password = body.text("password");
  if (!looksLikeEmail(email) || !EmailAddress::isClean(email) || codePoints(password) < 8)
    throw Refusal(422, "Enter a valid email and a password of at least 8 characters.");
  email = boundedText(email, bounds::kEmail, "email address");
  if (auto refused = guessRefused(signUps_, {"source " + guessSource(call.request.peerAddress)},
                                  {{{0, options_.limits.signUpsPerSource}}}, options_.clock->nowMillis(),
                                  "Too many new accounts from this address. Wait a minute, then try again."))
    return *refused;
  const Refusal taken(409, "An account with that email already exists.");
  if (read([&](HouseholdStore& store) { return store.userByEmail(email).has_value(); })) throw taken;
  std::string hash = hashPassword(password);
  return change([&](HouseholdStore& store) {
    if (store.userByEmail(email)) throw taken;
    std::int64_t userId = store.createUser(email, hash, name);
    TokenPair pair = store.issueTokens(userId);
    return jsonReply(201, {{"userId", wireId(kIdPrefixUser, userId)},
                           {"email", email},
                           {"accessToken", pair.accessToken},
                           {"refreshToken", pair.refreshToken}});
  });
}

// The refresh token is single-use: the pair rotates, and the old refresh token is refused.
// A token that is not valid is refused by a read, so a flood of guesses never takes the write
// lock that every household's changes wait for.
Reply HouseholdApi::refresh(Call& call) {
  auto token = TokenHash::of(call.body().text("refreshToken"));
  const Refusal refused(401, "The refresh token is not valid.");
  if (!token || !read([&](HouseholdStore& store) { return store.refreshTokenHolder(*token).has_value(); }))
    throw refused;
  return change([&](HouseholdStore& store) {
    // Another refresh may have used the token since it was read.
    auto rotated = store.rotate(*token);
    if (!rotated || !store.user(rotated->first)) throw refused;
    return jsonReply(200, tokenJson(rotated->second));
  });
}

// Always 204: signing out must work with an expired access token too, and holding a refresh
// token is enough to end its sign-in. The body is read and the tokens hashed before the write
// lock is taken, and a request that carries no token of ours takes it not at all.
Reply HouseholdApi::logout(Call& call) {
  std::vector<TokenHash> tokens;
  if (auto token = accessTokenHash(call.request)) tokens.push_back(std::move(*token));
  try {
    if (auto refreshToken = call.body().textIfPresent("refreshToken")) {
      if (auto token = TokenHash::of(*refreshToken)) tokens.push_back(std::move(*token));
    }
  } catch (const Refusal&) {
    // A body that is not JSON holds no refresh token; the bearer token alone is revoked.
  }
  if (tokens.empty()) return noContent();
  change([&](HouseholdStore& store) {
    for (const TokenHash& token : tokens) store.revokeGrantOf(token);
  });
  return noContent();
}

Reply HouseholdApi::deleteAccount(Call& call) {
  call.store->deleteUser(call.userId);
  return noContent();
}

}  // namespace pelmora::server
