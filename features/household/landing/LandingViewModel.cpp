/*
 * Gives LandingViewModel its text form and its hash.
 */
#include "features/household/landing/LandingContracts.h"

#include "services/api/RecordText.h"

#include <ostream>

namespace pelmora {

std::string LandingViewModel::toString() const {
  // notice is left out of the text.
  return "LandingViewModel(appName=" + appName + ", tagline=" + tagline + ")";
}

std::ostream& operator<<(std::ostream& out, const LandingViewModel& viewModel) { return out << viewModel.toString(); }

}  // namespace pelmora

std::size_t std::hash<pelmora::LandingViewModel>::operator()(
    const pelmora::LandingViewModel& viewModel) const noexcept {
  // The hash covers appName and tagline only, so two models that differ just in notice hash alike.
  return pelmora::record_text::hashOf(viewModel.appName, viewModel.tagline);
}
