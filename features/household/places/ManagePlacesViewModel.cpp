/*
 * Gives the page's records their text form and their hashes.
 */
#include "features/household/places/ManagePlacesContracts.h"

#include "services/api/RecordText.h"

namespace pelmora {

using record_text::listText;
using record_text::numberText;
using record_text::orNull;

std::string PlaceRow::toString() const {
  return "PlaceRow(id=" + id + ", name=" + name + ", address=" + orNull(address) +
         ", radiusMeters=" + numberText(radiusMeters) + ", latitude=" + numberText(latitude) +
         ", longitude=" + numberText(longitude) + ")";
}

// The text names only places, isLoading and beginAddPlaceSignal; the other signals and messages
// are left out.
std::string ManagePlacesViewModel::toString() const {
  return "ManagePlacesViewModel(places=" + listText(places) + ", isLoading=" + numberText(isLoading) +
         ", beginAddPlaceSignal=" + numberText(beginAddPlaceSignal) + ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::PlaceRow>::operator()(const pelmora::PlaceRow& row) const {
  return pelmora::record_text::hashOf(row.id, row.name, row.address, row.radiusMeters, row.latitude, row.longitude);
}

std::size_t std::hash<pelmora::ManagePlacesViewModel>::operator()(
    const pelmora::ManagePlacesViewModel& viewModel) const {
  // Hashes the same three fields as the text, so models that differ only in messages, load failure
  // or the saved signal hash alike.
  return pelmora::record_text::hashOf(viewModel.places, viewModel.isLoading, viewModel.beginAddPlaceSignal);
}
