#include "services/LocationUploadThrottle.h"

#include "services/GeoDistance.h"

namespace pelmora {

bool LocationUploadThrottle::admit(const DeviceLocation& fix) {
  std::lock_guard lock(mutex_);
  if (!worthUploading(fix)) return false;
  lastLatitude_ = fix.latitude;
  lastLongitude_ = fix.longitude;
  lastMillis_ = fix.timestampMillis;
  return true;
}

bool LocationUploadThrottle::worthUploading(const DeviceLocation& fix) const {
  if (!lastLatitude_ || !lastLongitude_) return true;
  // A NaN distance is not >= 25 and falls through to the age test.
  if (flatDistanceMeters(*lastLatitude_, *lastLongitude_, fix.latitude, fix.longitude) >= kDistanceMeters) return true;
  // A fix stamped before the last upload counts as young. The difference is taken unsigned so that
  // stamps far apart cannot overflow.
  if (fix.timestampMillis < lastMillis_) return false;
  auto age = static_cast<std::uint64_t>(fix.timestampMillis) - static_cast<std::uint64_t>(lastMillis_);
  return age >= static_cast<std::uint64_t>(kAgeMillis);
}

}  // namespace pelmora
