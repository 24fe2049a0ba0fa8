#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace pelmora {

// The text to show for a failure: its own message when it carries one, otherwise `fallback` (also
// when there is no failure, or one that is no std::exception and so has no message to show).
inline std::string failureText(const std::exception_ptr& failure, std::string_view fallback) {
  if (!failure) return std::string(fallback);
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    std::string message = error.what();
    if (!message.empty()) return message;
  } catch (...) {
  }
  return std::string(fallback);
}

}  // namespace pelmora
