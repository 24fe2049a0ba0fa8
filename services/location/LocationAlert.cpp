/*
 * Gives LocationAlert a debug text and a std::hash over its four fields.
 */
#include "services/location/LocationAlert.h"

#include "services/api/RecordText.h"

namespace pelmora {

std::string LocationAlert::toString() const {
  // The optional time goes through orNull; the texts go in unquoted.
  return "LocationAlert(id=" + id + ", text=" + text + ", timeLabel=" + timeLabel +
         ", epochMillis=" + record_text::orNull(epochMillis) + ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::LocationAlert>::operator()(const pelmora::LocationAlert& alert) const {
  return pelmora::record_text::hashOf(alert.id, alert.text, alert.timeLabel, alert.epochMillis);
}
