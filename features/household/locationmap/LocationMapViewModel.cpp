/*
 * Text form and hash for LocationMapViewModel, both taken over all three lists through record_text
 * helpers.
 */
#include "features/household/locationmap/LocationMapContracts.h"

#include "services/api/RecordText.h"

namespace pelmora {

using record_text::listText;

std::string LocationMapViewModel::toString() const {
  // listText renders each list.
  return "LocationMapViewModel(members=" + listText(members) + ", places=" + listText(places) +
         ", alerts=" + listText(alerts) + ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::LocationMapViewModel>::operator()(const pelmora::LocationMapViewModel& viewModel) const {
  // All three lists feed the hash, in the same order as the text.
  return pelmora::record_text::hashOf(viewModel.members, viewModel.places, viewModel.alerts);
}
