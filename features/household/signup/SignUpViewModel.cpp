/*
 * Gives the sign-up view model a readable text form, also used by the stream operator, and a hash
 * for hashed containers.
 */
#include "features/household/signup/SignUpContracts.h"

#include "services/api/RecordText.h"
#include "services/api/Redacted.h"

#include <ostream>

namespace pelmora {

std::string SignUpViewModel::toString() const {
  // The password passes through redacted instead of being printed as typed; isLoading prints as a
  // number and a missing error as the orNull text.
  return "SignUpViewModel(name=" + name + ", email=" + email + ", password=" + redacted(password) +
         ", inviteCode=" + inviteCode + ", isLoading=" + record_text::numberText(isLoading) +
         ", errorMessage=" + record_text::orNull(errorMessage) + ")";
}

std::ostream& operator<<(std::ostream& out, const SignUpViewModel& viewModel) { return out << viewModel.toString(); }

}  // namespace pelmora

std::size_t std::hash<pelmora::SignUpViewModel>::operator()(const pelmora::SignUpViewModel& viewModel) const noexcept {
  // Hashing has_value next to the value keeps an absent error apart from an empty one, since
  // value_or gives an empty string for both.
  return pelmora::record_text::hashOf(viewModel.name, viewModel.email, viewModel.password, viewModel.inviteCode,
                                      viewModel.isLoading, viewModel.errorMessage.value_or(std::string()),
                                      viewModel.errorMessage.has_value());
}
