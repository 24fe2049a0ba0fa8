/*
 * Gives Place a readable text form and a hash, both built with the shared record-text helpers.
 */
#include "services/location/Place.h"

#include "services/api/RecordText.h"

namespace pelmora {

using record_text::numberText;
using record_text::orNull;

// The version is left out here and in the hash, so two copies differing only in state print and
// hash alike.
std::string Place::toString() const {
  return "Place(id=" + id + ", name=" + name + ", address=" + orNull(address) + ", latitude=" + numberText(latitude) +
         ", longitude=" + numberText(longitude) + ", radiusMeters=" + numberText(radiusMeters) + ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::Place>::operator()(const pelmora::Place& place) const {
  return pelmora::record_text::hashOf(place.id, place.name, place.address, place.latitude, place.longitude,
                                      place.radiusMeters);
}
