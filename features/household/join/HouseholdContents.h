#pragma once

#include "platform/async/Task.h"
#include "services/api/ApiClients.h"
#include "services/household/FamilyServiceInterface.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// The user's own household as joining another would leave it: when the user is its only member it
// goes with everything in it.
struct DiscardedHousehold {
  std::string name;
  std::size_t items = 0;
  std::size_t events = 0;
  std::size_t places = 0;
  bool hasTransactions = false;

  bool holdsData() const { return items > 0 || events > 0 || places > 0 || hasTransactions; }
};

// What joining another household would delete, read from the service before the join.
class HouseholdContentsInterface {
 public:
  virtual ~HouseholdContentsInterface() = default;
  // Nothing when joining deletes nothing worth asking about: others stay in the household, or it
  // holds no data. A failed read fails.
  virtual Task<std::optional<DiscardedHousehold>> discardedByJoining() = 0;
};

class HouseholdContents final : public HouseholdContentsInterface {
 public:
  HouseholdContents(std::shared_ptr<FamilyServiceInterface> familyService, std::shared_ptr<AuthenticatedApiClient> api);
  Task<std::optional<DiscardedHousehold>> discardedByJoining() override;

 private:
  std::shared_ptr<FamilyServiceInterface> familyService_;
  std::shared_ptr<AuthenticatedApiClient> api_;
};

// The question's text: the household by name and what goes with it.
std::string discardQuestionText(const DiscardedHousehold& household);

}  // namespace pelmora
