#pragma once

#include <cstdint>
#include <string>

namespace pelmora {

// The date line of an event form: "Tue, Mar 5 2024", or empty while the year is no date year.
std::string eventDateLabel(std::int32_t year, std::int32_t month, std::int32_t day);
// The time line of an event form: "All day", or "9:00 AM".
std::string eventTimeLabel(bool allDay, std::int32_t hour, std::int32_t minute);

}  // namespace pelmora
