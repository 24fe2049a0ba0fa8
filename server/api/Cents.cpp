/*
 * Narrows a 64-bit cent sum to 32 bits by clamping, so 3000000000 becomes 2147483647 rather than
 * wrapping.
 */
#include "server/api/Cents.h"

#include <algorithm>
#include <limits>

namespace pelmora::server {

std::int32_t clampedCents(std::int64_t cents) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(cents, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace pelmora::server
