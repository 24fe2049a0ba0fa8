/*
 * Gives HouseholdMember a debug text and a std::hash over all six fields.
 */
#include "services/location/HouseholdMember.h"

#include "services/api/RecordText.h"

namespace pelmora {

using record_text::numberText;

std::string HouseholdMember::toString() const {
  // Text fields go in unquoted, as they are; only the two coordinates pass through numberText, and
  // an empty status leaves nothing after "status=".
  return "HouseholdMember(id=" + id + ", name=" + name + ", initial=" + initial + ", latitude=" + numberText(latitude) +
         ", longitude=" + numberText(longitude) + ", status=" + status + ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::HouseholdMember>::operator()(const pelmora::HouseholdMember& member) const {
  return pelmora::record_text::hashOf(member.id, member.name, member.initial, member.latitude, member.longitude,
                                      member.status);
}
