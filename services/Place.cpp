/*
 * Gives a place a one-line text form and a hash over its six fields; the optional address goes
 * through orNull, coordinates and radius through numberText.
 */
#include "services/Place.h"

#include "services/RecordText.h"

namespace pelmora {

using record_text::numberText;
using record_text::orNull;

std::string Place::toString() const {
  return "Place(id=" + id + ", name=" + name + ", address=" + orNull(address) + ", latitude=" + numberText(latitude) +
         ", longitude=" + numberText(longitude) + ", radiusMeters=" + numberText(radiusMeters) + ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::Place>::operator()(const pelmora::Place& place) const {
  using pelmora::record_text::hashInto;
  // The fields are folded into one zero seed in the order the text form lists them.
  std::size_t seed = 0;
  hashInto(seed, place.id);
  hashInto(seed, place.name);
  hashInto(seed, place.address);
  hashInto(seed, place.latitude);
  hashInto(seed, place.longitude);
  hashInto(seed, place.radiusMeters);
  return seed;
}
