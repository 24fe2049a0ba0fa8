#pragma once

namespace pelmora {

// The program's permission to read the device's location. The ordinals are part of the contract
// with the platform side.
enum class LocationAuthStatus {
  NOT_DETERMINED = 0,
  DENIED = 1,
  RESTRICTED = 2,
  WHEN_IN_USE = 3,
  ALWAYS = 4,
};

}  // namespace pelmora
