#include "services/values/RecordText.h"

#include <array>
#include <charconv>

namespace pelmora::record_text {

std::string numberText(double value) {
  // Fixed notation with the shortest digits that read back as the same value: a coordinate near 0
  // prints as "-0.0001", never "-1e-04". The longest such text (the smallest subnormal) has 327
  // characters.
  std::array<char, 400> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

std::string numberText(std::int64_t value) { return std::to_string(value); }

std::string numberText(std::int32_t value) { return std::to_string(value); }

std::string numberText(bool value) { return value ? "true" : "false"; }

}  // namespace pelmora::record_text
