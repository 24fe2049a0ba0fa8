#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pelmora::record_text {

// Plain decimal text, never an exponent, with the fewest digits that read back as the same double.
std::string numberText(double value);
std::string numberText(std::int64_t value);
std::string numberText(std::int32_t value);
std::string numberText(bool value);

template <class T>
void hashInto(std::size_t& seed, const T& value) {
  seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T>
void hashInto(std::size_t& seed, const std::vector<T>& values) {
  hashInto(seed, values.size());
  for (const T& value : values) hashInto(seed, value);
}

// One hash over all of a record's fields, in order.
template <class... Fields>
std::size_t hashOf(const Fields&... fields) {
  std::size_t seed = 0;
  (hashInto(seed, fields), ...);
  return seed;
}

}  // namespace pelmora::record_text
