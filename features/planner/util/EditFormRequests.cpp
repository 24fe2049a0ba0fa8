#include "features/planner/util/EditFormRequests.h"

#include <utility>

namespace pelmora {

Task<void> EditFormRequests::runSave(Task<void> request) {
  return save_.run(
      std::move(request),
      [this] {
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

}  // namespace pelmora
