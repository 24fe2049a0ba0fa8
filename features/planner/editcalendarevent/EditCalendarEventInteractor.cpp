#include "features/planner/editcalendarevent/EditCalendarEventInteractor.h"

#include "features/planner/util/DateFormat.h"
#include "features/planner/util/SaveAgainMerge.h"
#include "platform/async/Attempt.h"
#include "services/api/ServiceError.h"
#include "services/values/UnicodeWhitespace.h"

#include <exception>

namespace pelmora {

namespace {

// The form closes once the event is saved, and the calendar reads it again: what was stored is the
// calendar's.
Task<void> saved(Task<CalendarEvent> update) { co_await std::move(update); }

// What the event holds now, as a sentence after the service's words.
std::string nowHolds(const CalendarEvent& event) {
  std::string text = "It now reads \u201c" + event.title + "\u201d on " + prettyDateFull(event.date);
  if (!isBlank(event.time)) text += " at " + prettyTime(event.time);
  return text + ".";
}

constexpr const char* kNotLoaded = "This event couldn't be loaded, so nothing here can be saved yet.";

}  // namespace

EditCalendarEventInteractor::EditCalendarEventInteractor(std::shared_ptr<EditCalendarEventPresentable> presenter,
                                                         std::shared_ptr<CalendarServiceInterface> calendarService,
                                                         std::string eventId, const Clock& clock)
    : PresentableInteractor(std::move(presenter)),
      calendarService_(std::move(calendarService)),
      eventId_(std::move(eventId)),
      schedule_(EventSchedule::on(today(clock))),
      requests_([this] { finish(); }, [this](const std::string& reason) { this->presenter()->presentError(reason); }) {}

void EditCalendarEventInteractor::didBecomeActive() { load(); }

// Deactivation cancels a running request; a later activation may send again.
void EditCalendarEventInteractor::willResignActive() {
  requests_.reset();
  loading_ = false;
}

void EditCalendarEventInteractor::load() {
  if (loading_) return;
  loading_ = true;
  activeScope().launch(loadTask());
}

void EditCalendarEventInteractor::retryLoad() {
  if (!isActive() || !loadFailed_) return;
  load();
}

void EditCalendarEventInteractor::presentState() {
  const EventSchedule& s = schedule_;
  presenter()->present(title_, notes_, s.year, s.month, s.day, s.hour, s.minute, s.allDay);
}

Task<void> EditCalendarEventInteractor::loadTask() {
  Attempt<std::optional<CalendarEvent>> loaded = co_await attempt<std::exception>(calendarService_->event(eventId_));
  loading_ = false;
  // An event another member deleted is said to be gone, since nothing typed here could be saved.
  // A load that got no answer is said as such, with a way to try again: the form never offers the
  // empty defaults as if they were the event.
  gone_ = loaded.succeeded() ? std::nullopt : goneReason(loaded.failure());
  loadFailed_ = !loaded.succeeded() && !gone_;
  if (loadFailed_) {
    presentState();
    presenter()->presentLoadFailure(kNotLoaded);
    co_return;
  }
  takeOver(std::move(loaded).valueOr(std::nullopt));
  presentState();
  presenter()->presentLoadFailure(std::nullopt);
  if (gone_) presenter()->presentError(gone_);
}

void EditCalendarEventInteractor::takeOver(const std::optional<CalendarEvent>& event) {
  found_ = event.has_value();
  seen_ = event;
  version_ = latestVersion_ = event ? event->version : 0;
  title_ = event ? event->title : "";
  notes_ = event ? event->notes : "";
  showSchedule(event ? event->date : "", event ? event->time : "");
}

void EditCalendarEventInteractor::showSchedule(const std::string& date, const std::string& time) {
  if (auto day = parseIsoDate(date)) schedule_.setDate(day->year, day->month, day->day);
  schedule_.allDay = isBlank(time);
  if (schedule_.allDay) return;
  if (auto clockTime = parseHhmm(time)) schedule_.setTime(clockTime->hour, clockTime->minute);
}

void EditCalendarEventInteractor::setDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  schedule_.setDate(year, month, day);
  presentState();
}

void EditCalendarEventInteractor::setTime(std::int32_t hour, std::int32_t minute) {
  schedule_.setTime(hour, minute);
  presentState();
}

void EditCalendarEventInteractor::setAllDay(bool allDay) {
  schedule_.allDay = allDay;
  presentState();
}

void EditCalendarEventInteractor::save(const std::string& title, const std::string& notes) {
  if (!isActive()) return;
  // Nothing is saved from an event that was never read: the press says so again.
  if (loadFailed_) presenter()->presentLoadFailure(kNotLoaded);
  if (gone_) presenter()->presentError(gone_);
  if (!found_ || !schedule_.hasDate() || !requests_.beginSave()) return;
  presenter()->presentError(std::nullopt);
  CalendarEvent sent = *seen_;
  sent.title = title;
  sent.notes = notes;
  sent.date = schedule_.wireDate();
  sent.time = schedule_.wireTime();
  auto update = saved(calendarService_->update(eventId_, sent.title, sent.date, sent.time, sent.notes, version_));
  activeScope().launch(requests_.runSave(madeFromSeen(
      std::move(update), [this, sent] { return readAgain(sent); }, "Save again to keep yours.", false)));
}

void EditCalendarEventInteractor::openDeleteConfirmation() { presenter()->presentDeleteConfirmation(true); }

void EditCalendarEventInteractor::cancelDeleteConfirmation() { presenter()->presentDeleteConfirmation(false); }

// The confirmation is the view's business: the delete goes out whether or not it was shown.
void EditCalendarEventInteractor::deleteEvent() {
  if (!isActive()) return;
  // A delete from an event never read would name no state, and so delete whatever it now holds.
  if (loadFailed_) {
    presenter()->presentLoadFailure(kNotLoaded);
    return;
  }
  if (!requests_.beginDelete()) return;
  presenter()->presentError(std::nullopt);
  activeScope().launch(requests_.runDelete(madeFromSeen(
      calendarService_->deleteEvent(eventId_, latestVersion_), [this] { return readAgain(std::nullopt); },
      "Delete again to delete it anyway.", true)));
}

Task<RecordReadAgain> EditCalendarEventInteractor::readAgain(std::optional<CalendarEvent> sent) {
  Attempt<std::optional<CalendarEvent>> read = co_await attempt<std::exception>(calendarService_->event(eventId_));
  if (!read.succeeded()) {
    std::optional<std::string> gone = goneReason(read.failure());
    co_return gone ? RecordReadAgain::gone(std::move(gone)) : RecordReadAgain::unread();
  }
  std::optional<CalendarEvent> current = std::move(read).value();
  if (!current) co_return RecordReadAgain::gone(std::nullopt);
  latestVersion_ = current->version;
  // After a refused delete the fields keep what they show, and a Save still names the event as
  // first read: it is refused in turn and merged below, so it never undoes the other member's change.
  if (!sent || !seen_) co_return RecordReadAgain::current(nowHolds(*current));
  // After a refused save, each field this member left takes the event as it is now; each they
  // changed keeps what they typed. The form shows what Save again writes.
  SaveAgainMerge merge;
  title_ = merge.field("title", seen_->title, sent->title, current->title);
  notes_ = merge.field("notes", seen_->notes, sent->notes, current->notes);
  std::string date = merge.field("date", seen_->date, sent->date, current->date);
  std::string time = merge.field("time", seen_->time, sent->time, current->time);
  seen_ = current;
  version_ = current->version;
  showSchedule(date, time);
  presentState();
  co_return RecordReadAgain::current(nowHolds(*current), merge.sentence());
}

void EditCalendarEventInteractor::cancel() { finish(); }

void EditCalendarEventInteractor::finish() {
  forward(&EditCalendarEventListener::didFinishEditEvent,
          std::static_pointer_cast<EditCalendarEventInteractor>(shared_from_this()));
}

}  // namespace pelmora
