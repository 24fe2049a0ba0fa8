#pragma once

#include "services/values/Record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pelmora {

// A position fix of this device, stamped by the location source. The speed is absent when the
// source has none for this fix.
struct DeviceLocation {
  DeviceLocation() = default;
  DeviceLocation(double latitude, double longitude, std::optional<double> speedMetersPerSecond,
                 std::int64_t timestampMillis)
      : latitude(latitude),
        longitude(longitude),
        speedMetersPerSecond(speedMetersPerSecond),
        timestampMillis(timestampMillis) {}

  double latitude = 0;
  double longitude = 0;
  std::optional<double> speedMetersPerSecond;
  std::int64_t timestampMillis = 0;

  PELMORA_RECORD(DeviceLocation, latitude, longitude, speedMetersPerSecond, timestampMillis)
};

}  // namespace pelmora
