/*
 * Gives JoinFamilyViewModel its text form and its hash.
 */
#include "features/household/join/JoinFamilyContracts.h"

#include "services/api/RecordText.h"

namespace pelmora {

using record_text::numberText;
using record_text::orNull;

// isLoading is written through numberText, and an absent errorMessage through orNull.
std::string JoinFamilyViewModel::toString() const {
  return "JoinFamilyViewModel(isLoading=" + numberText(isLoading) + ", errorMessage=" + orNull(errorMessage) + ")";
}

}  // namespace pelmora

// Uses the same hashOf helper as the invite view model.
std::size_t std::hash<pelmora::JoinFamilyViewModel>::operator()(const pelmora::JoinFamilyViewModel& viewModel) const {
  return pelmora::record_text::hashOf(viewModel.isLoading, viewModel.errorMessage);
}
