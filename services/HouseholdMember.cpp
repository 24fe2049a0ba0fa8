/*
 * Gives a household member a one-line text form and a hash over its six fields, taken in the same
 * order the text lists them.
 */
#include "services/HouseholdMember.h"

#include "services/RecordText.h"

namespace pelmora {

using record_text::numberText;

std::string HouseholdMember::toString() const {
  return "HouseholdMember(id=" + id + ", name=" + name + ", initial=" + initial + ", latitude=" + numberText(latitude) +
         ", longitude=" + numberText(longitude) + ", status=" + status + ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::HouseholdMember>::operator()(const pelmora::HouseholdMember& member) const {
  using pelmora::record_text::hashInto;
  // Each field is mixed into this zero seed by hashInto, so members equal in every field hash
  // alike.
  std::size_t seed = 0;
  hashInto(seed, member.id);
  hashInto(seed, member.name);
  hashInto(seed, member.initial);
  hashInto(seed, member.latitude);
  hashInto(seed, member.longitude);
  hashInto(seed, member.status);
  return seed;
}
