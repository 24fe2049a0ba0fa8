#pragma once

#include "platform/async/SupervisorScope.h"
#include "features/household/util/PlaceDraft.h"
#include "platform/async/Task.h"
#include "services/location/LocationServiceInterface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace pelmora {

// Hands the user's place edits to the location service. The service reloads its places after each
// edit, and its stream brings the new list to every screen. Each edit ends in `saved` or in
// `refused` with the service's reason, so a refused place is never shown as saved. One new place at
// a time per form and one deletion per place at a time, so a double click creates or deletes once.
// A new form (a picker opened again while the last one's place is on its way) sends its own Save
// at once and hears only its own answer: an earlier form's saved or refused place goes unsaid (the
// service's next list shows it or not).
class PlaceEditor {
 public:
  using Saved = std::function<void()>;
  using Refused = std::function<void(const std::string& reason)>;

  // What a refusal says when its failure carries no text of its own.
  static constexpr const char* kRefusedText = "Couldn't save the place. Please try again.";

  explicit PlaceEditor(std::shared_ptr<LocationServiceInterface> locationService);

  // Begins a new form for a new place.
  void beginForm() {
    ++form_;
    creating_ = false;
  }
  // False, and nothing sent, while this form's earlier new place is still on its way.
  bool create(SupervisorScope& scope, const PlaceDraft& place, Saved saved = {}, Refused refused = {});
  // A change or delete names the state of the place it was made from (`seenVersion`, 0 for none);
  // the service refuses it once another member changed the place since, and its reload shows the
  // place as it is now, from which a second try goes through.
  void update(SupervisorScope& scope, const std::string& placeId, const PlaceDraft& place, Refused refused = {},
              std::int64_t seenVersion = 0);
  void remove(SupervisorScope& scope, const std::string& placeId, Refused refused = {}, std::int64_t seenVersion = 0);
  // Forgets edits whose tasks ended with the scope they ran in.
  void reset() {
    creating_ = false;
    deleting_.clear();
  }

 private:
  Task<void> runCreate(Task<void> edit, std::int64_t form, Saved saved, Refused refused);
  Task<void> runRemove(std::string placeId, std::int64_t seenVersion, Refused refused);

  std::shared_ptr<LocationServiceInterface> locationService_;
  std::int64_t form_ = 0;
  // This form's new place is on its way.
  bool creating_ = false;
  std::set<std::string> deleting_;
};

}  // namespace pelmora
