#pragma once

#include <exception>
#include <string>

namespace pelmora {

// The text to show for a failure: its own message, or `fallback` when it carries none.
inline std::string failureMessage(const std::exception& error, const std::string& fallback) {
  std::string message = error.what();
  return message.empty() ? fallback : message;
}

}  // namespace pelmora
