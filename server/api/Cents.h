#pragma once

#include <cstdint>

namespace pelmora::server {

// A sum of cents as the wire carries it, in 32 bits: a larger one is held at the nearest bound.
std::int32_t clampedCents(std::int64_t cents);

}  // namespace pelmora::server
