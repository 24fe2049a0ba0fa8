/*
 * Gives TrailPoint a readable text form and a hash, both over its latitude and longitude.
 */
#include "services/location/TrailPoint.h"

#include "services/api/RecordText.h"

namespace pelmora {

using record_text::numberText;

std::string TrailPoint::toString() const {
  return "TrailPoint(latitude=" + numberText(latitude) + ", longitude=" + numberText(longitude) + ")";
}

}  // namespace pelmora

// Hashes exactly the two fields toString prints.
std::size_t std::hash<pelmora::TrailPoint>::operator()(const pelmora::TrailPoint& point) const {
  return pelmora::record_text::hashOf(point.latitude, point.longitude);
}
