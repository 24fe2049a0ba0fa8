#pragma once

#include "features/planner/util/SingleRequest.h"
#include "platform/async/Task.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// The save and the delete of an edit form: each at most once at a time, the two side by side. A
// delete beats a save: a save that lands while the delete still runs leaves the closing, and the
// telling of its own refusal, to the delete, since closing now would cancel the delete and the
// user asked for the record to go. Whatever is refused last is told through `refused`.
class EditFormRequests {
 public:
  EditFormRequests(std::function<void()> finish, SingleRequest::Refused refused)
      : finish_(std::move(finish)), refused_(std::move(refused)) {}

  // False while a save (or a delete) already runs; otherwise marks one as running.
  bool beginSave() { return save_.begin(); }
  bool beginDelete() { return delete_.begin(); }
  // Await a request begun above.
  Task<void> runSave(Task<void> request);
  Task<void> runDelete(Task<void> request);
  // Forgets both requests, whose tasks the owner's deactivation has cancelled.
  void reset() {
    save_.reset();
    delete_.reset();
  }

 private:
  void saveRefused(const std::string& reason);

  std::function<void()> finish_;
  SingleRequest::Refused refused_;
  SingleRequest save_;
  SingleRequest delete_;
};

// The record an edit form's refused request was made from, as read again after the refusal.
struct RecordReadAgain {
  // It holds `nowHolds` now, a sentence to follow the service's words; `again`, when given, says
  // what a second press does in place of the caller's fixed words.
  static RecordReadAgain current(std::string nowHolds, std::optional<std::string> again = std::nullopt) {
    return {std::move(nowHolds), false, std::nullopt, std::move(again)};
  }
  // Deleted meanwhile; a save says `reason`, or, without it, the refusal as the service said it.
  static RecordReadAgain gone(std::optional<std::string> reason) {
    return {std::nullopt, true, std::move(reason), std::nullopt};
  }
  // It could not be read, so it stays as it was seen.
  static RecordReadAgain unread() { return {std::nullopt, false, std::nullopt, std::nullopt}; }

  std::optional<std::string> nowHolds;
  bool isGone = false;
  std::optional<std::string> goneReason;
  std::optional<std::string> again;
};

// Sends an edit form's save or delete, made from the record as the form last read it. A refusal
// because the record changed since reads it again through `readAgain` (which takes its state over,
// so that a second press is made from the record as it is now) and fails with the service's words,
// what the record now holds and `again` (what a second press does). A record deleted meanwhile
// leaves a delete with what it asked for (`goneIsDone`) and a save with nothing left to change.
Task<void> madeFromSeen(Task<void> request, std::function<Task<RecordReadAgain>()> readAgain, std::string again,
                        bool goneIsDone);

}  // namespace pelmora
