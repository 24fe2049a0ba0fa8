/*
 * Gives Household a debug text of its three lists, each through listText, and a std::hash over the
 * same lists in member, place, alert order.
 */
#include "services/location/Household.h"

#include "services/api/RecordText.h"

namespace pelmora {

using record_text::listText;

std::string Household::toString() const {
  return "Household(members=" + listText(members) + ", places=" + listText(places) + ", alerts=" + listText(alerts) +
         ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::Household>::operator()(const pelmora::Household& household) const {
  return pelmora::record_text::hashOf(household.members, household.places, household.alerts);
}
