/*
 * Gives a location alert a one-line text form and a hash over its four fields, taken in the order
 * the text lists them.
 */
#include "services/LocationAlert.h"

#include "services/RecordText.h"

namespace pelmora {

std::string LocationAlert::toString() const {
  // epochMillis may be absent, so it goes through orNull rather than a plain number.
  return "LocationAlert(id=" + id + ", text=" + text + ", timeLabel=" + timeLabel +
         ", epochMillis=" + record_text::orNull(epochMillis) + ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::LocationAlert>::operator()(const pelmora::LocationAlert& alert) const {
  using pelmora::record_text::hashInto;
  std::size_t seed = 0;
  hashInto(seed, alert.id);
  hashInto(seed, alert.text);
  hashInto(seed, alert.timeLabel);
  hashInto(seed, alert.epochMillis);
  return seed;
}
