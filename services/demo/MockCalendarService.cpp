/*
 * An in-memory calendar. The constructor seeds three events, and fetch() and upcoming() return a
 * sorted copy. add, update and deleteEvent edit the stored vector directly. New ids come from a
 * counter that only grows. The seenVersion arguments are ignored, so no change is ever refused.
 */
#include "services/demo/MockCalendarService.h"

#include "platform/async/Delay.h"

#include <algorithm>
#include <utility>

namespace pelmora {

MockCalendarService::MockCalendarService()
    : events_{
          {"evt-1", "Soccer practice", "2026-08-17", "16:00", "Leo \u2014 bring cleats"},
          {"evt-2", "Family dinner", "2026-08-18", "19:00", "At Grandma's"},
          {"evt-3", "Dentist \u2014 Maya", "2026-08-20", "09:30", ""},
      } {}

// Orders by plain string comparison of date, then time. This follows the calendar for zero-padded
// values like the seed's, so "09:30" comes before "16:00". stable_sort keeps insertion order for
// events in the same slot.
std::vector<CalendarEvent> MockCalendarService::sorted() const {
  std::vector<CalendarEvent> events = events_;
  std::stable_sort(events.begin(), events.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
    if (a.date != b.date) return a.date < b.date;
    return a.time < b.time;
  });
  return events;
}

Task<std::vector<CalendarEvent>> MockCalendarService::fetch() {
  // The copy is taken only after the pause, so changes made during the wait show up in the result.
  co_await delay(350);
  co_return sorted();
}

Task<std::vector<CalendarEvent>> MockCalendarService::upcoming() { co_return sorted(); }

Task<std::optional<CalendarEvent>> MockCalendarService::event(std::string id) {
  auto found = std::find_if(events_.begin(), events_.end(), [&](const CalendarEvent& e) { return e.id == id; });
  if (found == events_.end()) co_return std::nullopt;
  co_return *found;
}

Task<CalendarEvent> MockCalendarService::add(std::string title, std::string date, std::string time, std::string notes) {
  CalendarEvent added("evt-" + std::to_string(nextId_), std::move(title), std::move(date), std::move(time),
                      std::move(notes));
  // With the counter starting at 100, the first add yields "evt-100" and the next "evt-101". Ids
  // of deleted events are never reused.
  ++nextId_;
  events_.push_back(added);
  co_return added;
}

Task<CalendarEvent> MockCalendarService::update(std::string id, std::string title, std::string date, std::string time,
                                                std::string notes, std::int64_t) {
  CalendarEvent changed(std::move(id), std::move(title), std::move(date), std::move(time), std::move(notes));
  auto found = std::find_if(events_.begin(), events_.end(), [&](const CalendarEvent& e) { return e.id == changed.id; });
  // An unknown id leaves the list unchanged, yet the event as sent is still returned.
  if (found != events_.end()) *found = changed;
  co_return changed;
}

Task<void> MockCalendarService::deleteEvent(std::string id, std::int64_t) {
  // Deleting an id that is not present removes nothing and does not fail.
  std::erase_if(events_, [&](const CalendarEvent& e) { return e.id == id; });
  co_return;
}

}  // namespace pelmora
