#pragma once

#include <optional>
#include <string>

namespace pelmora {

// The developer's automatic sign-in, "PELMORA_AUTOLOGIN": an e-mail address, a colon and a password.
// The value holds a password, so it is read once, kept in memory for the run (every new landing
// and login screen uses it again after a sign-out) and removed from the process environment. The
// host captures it first thing, before any other thread runs; a screen asking first captures it
// then. Never logged.
class AutoLogin final {
 public:
  AutoLogin() = delete;

  // Takes the variable when it is set, removing it; otherwise keeps what was taken before.
  static void captureFromEnvironment();
  // Present, even empty, when the variable was set at capture.
  static const std::optional<std::string>& value();
  // Replaces the kept value (tests).
  static void replace(std::optional<std::string> value);
};

}  // namespace pelmora
