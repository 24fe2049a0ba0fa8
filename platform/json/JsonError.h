#pragma once

#include <exception>

namespace pelmora {

// Any failure to read JSON: text that is not JSON, a missing or null required key, a value of the
// wrong type or out of range. The message is fixed and fit to show: it never carries a fragment of
// the body, which may hold tokens or personal data.
class JsonError final : public std::exception {
 public:
  static constexpr const char* kMessage = "The server sent a response that could not be read.";

  const char* what() const noexcept override;
};

}  // namespace pelmora
