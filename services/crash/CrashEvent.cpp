/*
 * Writes a crash event to a stream using the event's toString() text.
 */
#include "services/crash/CrashEvent.h"

#include <ostream>

namespace pelmora {

std::ostream& operator<<(std::ostream& out, const CrashEvent& event) { return out << event.toString(); }

}  // namespace pelmora
