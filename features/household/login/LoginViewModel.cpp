/*
 * Gives LoginViewModel its text form and its hash. The password is passed through redacted in the
 * text but is fed unchanged into the hash.
 */
#include "features/household/login/LoginContracts.h"

#include "services/api/RecordText.h"
#include "services/api/Redacted.h"

#include <ostream>

namespace pelmora {

std::string LoginViewModel::toString() const {
  // isLoading goes through numberText and errorMessage through orNull; email appears as it is.
  return "LoginViewModel(email=" + email + ", password=" + redacted(password) +
         ", isLoading=" + record_text::numberText(isLoading) + ", errorMessage=" + record_text::orNull(errorMessage) +
         ")";
}

std::ostream& operator<<(std::ostream& out, const LoginViewModel& viewModel) { return out << viewModel.toString(); }

}  // namespace pelmora

std::size_t std::hash<pelmora::LoginViewModel>::operator()(const pelmora::LoginViewModel& viewModel) const noexcept {
  // has_value is hashed alongside value_or of an empty string, so a missing message and an empty
  // message feed different inputs to hashOf.
  return pelmora::record_text::hashOf(viewModel.email, viewModel.password, viewModel.isLoading,
                                      viewModel.errorMessage.value_or(std::string()),
                                      viewModel.errorMessage.has_value());
}
