#include "server/api/Bounds.h"
#include "server/api/Call.h"
#include "server/api/EmailAddress.h"
#include "server/api/NetworkKey.h"
#include "server/api/HouseholdApi.h"
#include "server/api/RecordJson.h"
#include "server/api/WireText.h"

#include <utility>
#include <vector>

namespace pelmora::server {

// Password hashing is slow on purpose, so it runs outside any transaction, and only for what the
// bounds and the limits let through.

namespace {

// The address and the password are bounded as sent, before they are trimmed, normalised or
// counted: every later step is then a bounded amount of work.
void requireCredentialBounds(const std::string& email, const std::string& password) {
  if (email.size() > bounds::kEmailBytes)
    throw Refusal(422, "The email address can be at most " + std::to_string(bounds::kEmailBytes) + " bytes.");
  if (password.size() > bounds::kPasswordBytes)
    throw Refusal(422, "The password can be at most " + std::to_string(bounds::kPasswordBytes) + " bytes.");
}

// The machine an account was made on, or renews its sign-in from, is one of the account's own, as
// the machine of a sign-in is: kept in the transaction that makes or renews it, and in the limits'
// memory once that is committed (knownFrom()).
void rememberMachine(HouseholdStore& store, const SignInGuess& guess, std::int64_t userId, std::int64_t nowMs,
                     const GuessLimits& limits) {
  store.rememberSource(guess.member, userId, nowMs, nowMs - limits.knownSourceMs, limits.knownSources);
}

}  // namespace

// Each check is counted before the password is hashed and given back when it is right (see
// SignInLimiter). The address is trimmed and normalised once: the limits count and the look-up
// finds the one normal form, so no spelling of an address is another account to either.
PasswordCheck HouseholdApi::admitSignIn(Call& call) {
  const RequestBody& body = call.body();
  std::string email = body.text("email");
  std::string password = body.text("password");
  requireCredentialBounds(email, password);
  PasswordCheck check;
  check.address = EmailAddress::forms(email);
  if (check.address.typed.empty() || password.empty()) throw Refusal(422, "Enter your email and password.");
  check.source = NetworkKey::of(call.request.peerAddress);
  SignInGuess guess = signIns_.guess(check.address.key, check.source);
  std::int64_t nowMs = options_.clock->nowMillis();
  check.knownSource = signIns_.isKnown(guess, nowMs);
  if (std::int64_t waitMs = signIns_.admit(guess, check.knownSource, nowMs)) {
    check.answer = tooMany(waitMs, "Too many sign-in attempts. Wait a moment, then try again.");
    return check;
  }
  check.guess = guess;
  check.admittedMs = nowMs;
  check.password = std::move(password);
  return check;
}

// A check counts against both the wrong and the right passwords' limits until its outcome says
// which; whatever ends it other than a sign-in (a refusal, a fault) leaves it a wrong one. The
// source becomes the account's own in the memory and in the file, in the transaction that signs in.
Reply HouseholdApi::signIn(PasswordCheck& check) {
  bool right = false;
  struct Outcome {
    SignInLimiter& limits;
    const PasswordCheck& check;
    const bool& right;
    ~Outcome() {
      if (right) {
        limits.signedIn(*check.guess, check.admittedMs);
      } else {
        limits.wrongPassword(*check.guess, check.admittedMs);
      }
    }
  } outcome{signIns_, check, right};
  std::optional<UserRecord> user = read([&](HouseholdStore& store) { return store.userByEmail(check.address); });
  bool verified = verifyPassword(user ? user->passwordHash : dummyHash(), check.password);
  if (!user || !verified) throw Refusal(401, "Invalid email or password.");
  const GuessLimits& limits = options_.limits;
  Reply signedIn = change([&](HouseholdStore& store) {
    // The account may have gone, or changed its password, while the hash was checked.
    auto current = store.user(user->id);
    if (!current || current->passwordHash != user->passwordHash) throw Refusal(401, "Invalid email or password.");
    TokenPair pair = store.issueTokens(user->id);
    store.rememberSource(check.guess->member, user->id, check.admittedMs, check.admittedMs - limits.knownSourceMs,
                         limits.knownSources);
    return jsonReply(200, {{"user", {{"userId", wireId(kIdPrefixUser, user->id)}, {"email", user->email}}},
                           {"accessToken", pair.accessToken},
                           {"refreshToken", pair.refreshToken}});
  });
  right = true;
  return signedIn;
}

// An address with a control or invisible character would make an account that looks like
// another one; it is no valid address here. Sign-ups are counted per source, the ones that find
// the address taken too, so neither new accounts nor answers about which addresses exist come
// faster than a few a minute.
PasswordCheck HouseholdApi::admitSignUp(Call& call) {
  const RequestBody& body = call.body();
  PasswordCheck check;
  check.name = boundedText(body.text("name"), bounds::kPersonName, "name");
  std::string email = body.text("email");
  std::string password = body.text("password");
  requireCredentialBounds(email, password);
  check.address = EmailAddress::forms(email);
  const std::string& typed = check.address.typed;
  if (!looksLikeEmail(typed) || !EmailAddress::isClean(typed) || codePoints(password) < 8)
    throw Refusal(422, "Enter a valid email and a password of at least 8 characters.");
  check.source = NetworkKey::of(call.request.peerAddress);
  const int perSource = options_.limits.signUpsPerSource;
  // A source is counted with the other /64s of its /56, and its /56 with the rest of its home, its
  // /48, which holds the share of two (see NetworkKey).
  const GuessKey source = guessKey("source", check.source.slash56().key());
  const GuessKey home = guessKey("home", check.source.slash48().key());
  if (std::int64_t waitMs = signUps_.admit(
          {source, home}, options_.clock->nowMillis(),
          [&](GuessLimiter::Window& window) {
            return std::max(window.untilBelow(source, perSource), window.untilBelow(home, 2 * perSource));
          },
          check.source)) {
    check.answer = tooMany(waitMs, "Too many new accounts from this address. Wait a minute, then try again.");
    return check;
  }
  check.password = std::move(password);
  return check;
}

Reply HouseholdApi::signUp(PasswordCheck& check) {
  const Refusal taken(409, "An account with that email already exists.");
  if (read([&](HouseholdStore& store) { return store.userByEmail(check.address).has_value(); })) throw taken;
  std::string hash = hashPassword(check.password);
  const SignInGuess machine = signIns_.guess(check.address.key, check.source);
  const std::int64_t nowMs = options_.clock->nowMillis();
  Reply made = change([&](HouseholdStore& store) {
    if (store.userByEmail(check.address)) throw taken;
    std::int64_t userId = store.createUser(check.address, hash, check.name);
    TokenPair pair = store.issueTokens(userId);
    rememberMachine(store, machine, userId, nowMs, options_.limits);
    return jsonReply(201, {{"userId", wireId(kIdPrefixUser, userId)},
                           {"email", check.address.typed},
                           {"accessToken", pair.accessToken},
                           {"refreshToken", pair.refreshToken}});
  });
  signIns_.knownFrom(machine, nowMs);
  return made;
}

// The refresh token is single-use: the pair rotates, and the old refresh token is refused.
// A token that is not valid is refused by a read, so a flood of guesses never takes the write
// lock that every household's changes wait for.
Reply HouseholdApi::refresh(Call& call) {
  auto token = TokenHash::of(call.body().text("refreshToken"));
  const Refusal refused(401, "The refresh token is not valid.");
  if (!token || !read([&](HouseholdStore& store) { return store.refreshTokenHolder(*token).has_value(); }))
    throw refused;
  const NetworkKey source = NetworkKey::of(call.request.peerAddress);
  const std::int64_t nowMs = options_.clock->nowMillis();
  std::optional<SignInGuess> machine;
  Reply renewed = change([&](HouseholdStore& store) {
    // Another refresh may have used the token since it was read.
    auto rotated = store.rotate(*token);
    auto user = rotated ? store.user(rotated->first) : std::nullopt;
    if (!user) throw refused;
    machine = signIns_.guess(EmailAddress::forms(user->email).key, source);
    rememberMachine(store, *machine, user->id, nowMs, options_.limits);
    return jsonReply(200, tokenJson(rotated->second));
  });
  signIns_.knownFrom(*machine, nowMs);
  return renewed;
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
