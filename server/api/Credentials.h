#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::server {

// Argon2id cost of a password hash. The program always uses `interactive()`; tests may choose
// the cheapest setting so that a sign-in does not take a tenth of a second each.
struct PasswordHashing {
  unsigned long long opsLimit = 0;
  std::size_t memLimit = 0;

  static PasswordHashing interactive();
  static PasswordHashing cheapestForTests();
};

// What is stored of a bearer token, worked out before any transaction: a long text hashed under
// the write lock would hold up every household's changes.
struct TokenHash {
  std::string hex;

  // Nothing for a text that cannot be one of our tokens (64 lowercase hexadecimal digits), which
  // is then neither hashed nor looked up.
  static std::optional<TokenHash> of(std::string_view token);
};

// Password hashes and bearer tokens, all through libsodium.
class Credentials final {
 public:
  // Throws std::runtime_error when libsodium or the Unicode tables cannot be loaded.
  static void initialise();

  // An Argon2id hash string with its own salt and cost, of the password's composed form (NFC).
  static std::string hashPassword(const std::string& password, const PasswordHashing& cost);
  // Constant-time; false for a malformed stored hash too. A hash of the composed form or of the
  // bytes as typed matches.
  static bool verifyPassword(const std::string& storedHash, const std::string& password);

  // 256 random bits as 64 hex digits.
  static std::string newToken();
  // What is stored of a token: its BLAKE2b hash in hex. Tokens are random, so no salt is needed.
  static std::string tokenHash(const std::string& token);
  // Letters and digits that cannot be mistaken for one another when read aloud or typed.
  static std::string newInviteCode();
};

}  // namespace pelmora::server
