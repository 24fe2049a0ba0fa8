#pragma once

#include "services/location/DeviceLocation.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace pelmora {

// Decides which fixes of this device are worth uploading: the first one, then any fix at least
// 25 metres from the last upload or at least 12000 milliseconds (by the fixes' own stamps) after
// it. The last upload advances as soon as a fix is admitted, so a failed upload is not repeated.
// Safe to call from any thread.
class LocationUploadThrottle {
 public:
  static constexpr double kDistanceMeters = 25.0;
  static constexpr std::int64_t kAgeMillis = 12000;

  // True when `fix` should be uploaded; it then becomes the last upload.
  bool admit(const DeviceLocation& fix);

 private:
  bool worthUploading(const DeviceLocation& fix) const;

  std::mutex mutex_;
  std::optional<double> lastPushLatitude_;
  std::optional<double> lastPushLongitude_;
  std::int64_t lastPushMillis_ = 0;
};

}  // namespace pelmora
