/*
 * Gives the household records their text form and hashes. Each toString prints the type name and
 * every field as name=value, with bools going through numberText, the member list through listText
 * and the optional error through orNull. Each hash combines the same fields in the same order.
 */
#include "features/household/household/HouseholdContracts.h"

#include "services/api/RecordText.h"

namespace pelmora {

using record_text::listText;
using record_text::numberText;
using record_text::orNull;

// Strings are inserted without quotes or escaping, so a name that contains ", " reads like a field
// separator.
std::string HouseholdMemberRow::toString() const {
  return "HouseholdMemberRow(userId=" + userId + ", name=" + name + ", roleLabel=" + roleLabel +
         ", isOwner=" + numberText(isOwner) + ", isYou=" + numberText(isYou) + ")";
}

std::string HouseholdViewModel::toString() const {
  return "HouseholdViewModel(familyName=" + familyName + ", members=" + listText(members) +
         ", amOwner=" + numberText(amOwner) + ", canLeave=" + numberText(canLeave) +
         ", isLoading=" + numberText(isLoading) + ", errorMessage=" + orNull(errorMessage) + ")";
}

}  // namespace pelmora

// Uses every field that toString prints, so rows with equal fields hash the same.
std::size_t std::hash<pelmora::HouseholdMemberRow>::operator()(const pelmora::HouseholdMemberRow& row) const {
  return pelmora::record_text::hashOf(row.userId, row.name, row.roleLabel, row.isOwner, row.isYou);
}

// Includes isLoading and errorMessage, so the same household hashes differently while it is
// loading or showing an error.
std::size_t std::hash<pelmora::HouseholdViewModel>::operator()(const pelmora::HouseholdViewModel& viewModel) const {
  return pelmora::record_text::hashOf(viewModel.familyName, viewModel.members, viewModel.amOwner, viewModel.canLeave,
                                      viewModel.isLoading, viewModel.errorMessage);
}
