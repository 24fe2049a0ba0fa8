#pragma once

#include "features/planner/util/SingleRequest.h"
#include "platform/async/Task.h"

#include <functional>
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

}  // namespace pelmora
