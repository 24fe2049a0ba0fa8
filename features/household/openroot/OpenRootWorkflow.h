#pragma once

#include "features/household/openroot/RootActionableItem.h"
#include "ribs/Workflow.h"

#include <memory>

namespace pelmora {

// Waits until someone is signed in, then shows the main unit's default content.
class OpenRootWorkflow final : public Workflow<std::shared_ptr<RootActionableItem>> {
 public:
  Task<void> execute(std::shared_ptr<RootActionableItem> rootActionableItem) override;
};

}  // namespace pelmora
