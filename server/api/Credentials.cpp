/*
 * Wraps libsodium for passwords, bearer tokens and invite codes; initialise() starts libsodium and
 * loads the composed-form tables before anything else runs. Passwords are composed to NFC and
 * hashed with Argon2id at the given cost. Tokens are 32 random bytes in hex, stored only as their
 * BLAKE2b hex digest, and TokenHash::of hashes a presented token only when it has that exact
 * shape.
 */
#include "server/api/Credentials.h"

#include "server/api/ComposedForm.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace pelmora::server {

namespace {

std::string hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex writes a terminating NUL, so the buffer holds one byte more than the digits;
  // pop_back drops it.
  std::string text(size * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), bytes, size);
  text.pop_back();
  return text;
}

}  // namespace

PasswordHashing PasswordHashing::interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashing PasswordHashing::cheapestForTests() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

void Credentials::initialise() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  loadComposedForm();
}

// A password is hashed in its composed form, so that it signs in however the keyboard composed its
// accented letters.
std::string Credentials::hashPassword(const std::string& password, const PasswordHashing& cost) {
  std::string composed = composedForm(password);
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, composed.data(), composed.size(), cost.opsLimit, cost.memLimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return hash;
}

// Hashes made before passwords were composed hold the bytes as typed then: a password whose form
// differs is tried that way too.
bool Credentials::verifyPassword(const std::string& storedHash, const std::string& password) {
  // A valid hash string, with its NUL, fits in crypto_pwhash_STRBYTES, so a longer stored value is
  // rejected before it is passed to the verifier.
  if (storedHash.size() >= crypto_pwhash_STRBYTES) return false;
  auto matches = [&](const std::string& form) {
    return crypto_pwhash_str_verify(storedHash.c_str(), form.data(), form.size()) == 0;
  };
  std::string composed = composedForm(password);
  // A password that is already composed is verified once, not twice, which spares a second Argon2
  // run.
  return matches(composed) || (composed != password && matches(password));
}

std::string Credentials::newToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return hex(bytes, sizeof bytes);
}

std::string Credentials::tokenHash(const std::string& token) {
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr,
                     0);
  return hex(digest, sizeof digest);
}

std::optional<TokenHash> TokenHash::of(std::string_view token) {
  constexpr std::size_t kTokenDigits = 64;
  auto isDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  // Uppercase digits or any other length are refused, so "ABC…" or a 63-digit text is neither
  // hashed nor looked up.
  if (token.size() != kTokenDigits || !std::all_of(token.begin(), token.end(), isDigit)) return std::nullopt;
  return TokenHash{Credentials::tokenHash(std::string(token))};
}

std::string Credentials::newInviteCode() {
  static constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string code;
  // A 32-letter alphabet picked from eight times gives 40 random bits; randombytes_uniform keeps
  // each letter equally likely.
  for (int i = 0; i < 8; ++i) code += kAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kAlphabet.size()))];
  return code;
}

}  // namespace pelmora::server
