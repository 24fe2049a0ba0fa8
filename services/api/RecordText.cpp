/*
 * Turns numbers and booleans into the text record forms use, doubles in their shortest form that
 * reads back to the same value.
 */
#include "services/api/RecordText.h"

#include <array>
#include <charconv>

namespace pelmora::record_text {

std::string numberText(double value) {
  std::array<char, 32> buffer{};
  // to_chars writes no terminator, so the string ends at result.ptr; 32 bytes hold any shortest
  // double.
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string numberText(std::int64_t value) { return std::to_string(value); }

std::string numberText(std::int32_t value) { return std::to_string(value); }

std::string numberText(bool value) { return value ? "true" : "false"; }

}  // namespace pelmora::record_text
