#pragma once

#include "services/location/LocationAuthStatus.h"

#include <cstdint>

namespace pelmora {

// What a location controller reports to. Both calls return at once and may come on any thread.
class LocationUpdatesListener {
 public:
  virtual ~LocationUpdatesListener() = default;

  // A negative speed means the source has no speed for this fix.
  virtual void onDeviceLocation(double latitude, double longitude, double speedMetersPerSecond,
                                std::int64_t timestampMillis) = 0;
  virtual void onAuthStatus(LocationAuthStatus status) = 0;
};

}  // namespace pelmora
