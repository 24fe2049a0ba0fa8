/*
 * Keeps the automatic sign-in in one function-local static, made on first use; value captures
 * first when nothing has captured yet.
 */
#include "desktop/screens/signin/AutoLogin.h"

#include <cstdlib>

namespace pelmora {
namespace {

constexpr const char* kVariable = "PELMORA_AUTOLOGIN";

// Once captured is true, value never reads the environment again, even while value is empty.
struct Kept {
  bool captured = false;
  std::optional<std::string> value;
};

Kept& kept() {
  static Kept instance;
  return instance;
}

}  // namespace

void AutoLogin::captureFromEnvironment() {
  Kept& state = kept();
  state.captured = true;
  if (const char* text = std::getenv(kVariable)) {
    state.value = std::string(text);
    ::unsetenv(kVariable);
  }
}

const std::optional<std::string>& AutoLogin::value() {
  if (!kept().captured) captureFromEnvironment();
  return kept().value;
}

void AutoLogin::replace(std::optional<std::string> value) {
  Kept& state = kept();
  state.captured = true;
  state.value = std::move(value);
}

}  // namespace pelmora
