/*
 * Gives RootViewModel a text form, with isLoading written by record_text::numberText, and streams
 * exactly that text.
 */
#include "features/household/root/RootContracts.h"

#include "services/api/RecordText.h"

#include <ostream>

namespace pelmora {

std::string RootViewModel::toString() const {
  return "RootViewModel(isLoading=" + record_text::numberText(isLoading) + ")";
}

std::ostream& operator<<(std::ostream& out, const RootViewModel& viewModel) { return out << viewModel.toString(); }

}  // namespace pelmora
