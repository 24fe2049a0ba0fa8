#pragma once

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

  bool operator==(const DeviceLocation&) const = default;
  std::string toString() const;
};

}  // namespace pelmora

template <>
struct std::hash<pelmora::DeviceLocation> {
  std::size_t operator()(const pelmora::DeviceLocation& location) const;
};
