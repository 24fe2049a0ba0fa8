/*
 * Runs an edit form's save and delete and reports refusals. A save finishes the form only when no
 * delete is running, and its refusal is dropped while a delete runs. A delete always goes straight
 * to the owner's finish and refusal callbacks. madeFromSeen reads the record again only when the
 * failure gives a changed-record reason.
 */
#include "features/planner/util/EditFormRequests.h"

#include "platform/async/Attempt.h"
#include "services/api/ServiceError.h"

#include <exception>
#include <utility>

namespace pelmora {

Task<void> EditFormRequests::runSave(Task<void> request) {
  return save_.run(
      std::move(request),
      [this] {
        // While a delete runs, the save leaves the closing to the delete, since closing now would
        // cancel it.
        if (!delete_.running()) finish_();
      },
      [this](const std::string& reason) { saveRefused(reason); });
}

Task<void> EditFormRequests::runDelete(Task<void> request) {
  return delete_.run(std::move(request), finish_, refused_);
}

void EditFormRequests::saveRefused(const std::string& reason) {
  if (delete_.running()) return;
  refused_(reason);
}

Task<void> madeFromSeen(Task<void> request, std::function<Task<RecordReadAgain>()> readAgain, std::string again,
                        bool goneIsDone) {
  Attempt<void> sent = co_await attempt<std::exception>(std::move(request));
  if (sent.succeeded()) co_return;
  std::optional<std::string> words = changedReason(sent.failure());
  // A failure that is not a changed-record refusal passes on unchanged, and the record is not read
  // again.
  if (!words) std::rethrow_exception(sent.failure());
  Task<RecordReadAgain> reading = readAgain();
  RecordReadAgain record = co_await std::move(reading);
  if (record.nowHolds) {
    throw ServiceError(*words + " " + *record.nowHolds + " " + record.again.value_or(again),
                       ServiceError::Record::Changed);
  }
  if (record.isGone) {
    // Deleting a record that is already gone counts as success.
    if (goneIsDone) co_return;
    if (record.goneReason) throw ServiceError(*record.goneReason, true);
  }
  // Unread, the record stays as it was seen: the refusal is told as the service said it.
  std::rethrow_exception(sent.failure());
}

}  // namespace pelmora
