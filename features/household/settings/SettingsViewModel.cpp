/*
 * Gives SettingsViewModel its text form and its hash. Both are built from the email and the
 * deleting flag only.
 */
#include "features/household/settings/SettingsContracts.h"

#include "services/api/RecordText.h"

namespace pelmora {

std::string SettingsViewModel::toString() const {
  // errorMessage does not appear in this text.
  return "SettingsViewModel(email=" + email + ", isDeleting=" + record_text::numberText(isDeleting) + ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::SettingsViewModel>::operator()(const pelmora::SettingsViewModel& viewModel) const {
  // Models that differ only in errorMessage hash alike.
  return pelmora::record_text::hashOf(viewModel.email, viewModel.isDeleting);
}
