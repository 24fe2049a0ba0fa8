/*
 * Gives DeviceLocation a debug text and a std::hash over its four fields, so that equal fixes hash
 * alike.
 */
#include "services/location/DeviceLocation.h"

#include "services/api/RecordText.h"

namespace pelmora {

using record_text::numberText;

std::string DeviceLocation::toString() const {
  // The optional speed goes through record_text::orNull; the plain numbers go through numberText.
  return "DeviceLocation(latitude=" + numberText(latitude) + ", longitude=" + numberText(longitude) +
         ", speedMetersPerSecond=" + record_text::orNull(speedMetersPerSecond) +
         ", timestampMillis=" + numberText(timestampMillis) + ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::DeviceLocation>::operator()(const pelmora::DeviceLocation& location) const {
  return pelmora::record_text::hashOf(location.latitude, location.longitude, location.speedMetersPerSecond,
                                      location.timestampMillis);
}
