/*
 * Gives FamilyInviteViewModel a text form and a hash, both over code, link, expiresLabel,
 * isLoading and errorMessage.
 */
#include "features/household/invite/FamilyInviteContracts.h"

#include "services/api/RecordText.h"

namespace pelmora {

using record_text::numberText;
using record_text::orNull;

// An absent errorMessage is written as orNull renders it; the strings go in as they are, without
// quotes.
std::string FamilyInviteViewModel::toString() const {
  return "FamilyInviteViewModel(code=" + code + ", link=" + link + ", expiresLabel=" + expiresLabel +
         ", isLoading=" + numberText(isLoading) + ", errorMessage=" + orNull(errorMessage) + ")";
}

}  // namespace pelmora

// Hashes the same fields that toString prints, in the same order.
std::size_t std::hash<pelmora::FamilyInviteViewModel>::operator()(
    const pelmora::FamilyInviteViewModel& viewModel) const {
  return pelmora::record_text::hashOf(viewModel.code, viewModel.link, viewModel.expiresLabel, viewModel.isLoading,
                                      viewModel.errorMessage);
}
