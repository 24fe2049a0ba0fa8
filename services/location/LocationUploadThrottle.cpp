#include "services/location/LocationUploadThrottle.h"

#include "services/location/GeoDistance.h"

namespace pelmora {

bool LocationUploadThrottle::admit(const DeviceLocation& fix) {
  std::lock_guard lock(mutex_);
  if (!worthUploading(fix)) return false;
  lastPushLatitude_ = fix.latitude;
  lastPushLongitude_ = fix.longitude;
  lastPushMillis_ = fix.timestampMillis;
  return true;
}

bool LocationUploadThrottle::worthUploading(const DeviceLocation& fix) const {
  if (!lastPushLatitude_ || !lastPushLongitude_) return true;
  // A NaN distance is not >= 25 and falls through to the age test.
  const double distance = flatDistanceMeters(*lastPushLatitude_, *lastPushLongitude_, fix.latitude, fix.longitude);
  if (distance >= kDistanceMeters) return true;
  // A fix stamped before the last upload counts as young. The difference is taken unsigned so that
  // stamps far apart cannot overflow.
  if (fix.timestampMillis < lastPushMillis_) return false;
  auto age = static_cast<std::uint64_t>(fix.timestampMillis) - static_cast<std::uint64_t>(lastPushMillis_);
  return age >= static_cast<std::uint64_t>(kAgeMillis);
}

}  // namespace pelmora
