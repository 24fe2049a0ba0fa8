#pragma once

#include "platform/async/Task.h"

#include <memory>

namespace pelmora {

class MainActionableItem;

// What opening the app needs of the root: the signed-in main unit, once there is one. It lives
// beside the workflow that uses it, so the root depends on the workflow and never the other way.
class RootActionableItem {
 public:
  virtual ~RootActionableItem() = default;
  // Suspends until a main unit is attached and gives it (at once when one already is).
  virtual Task<std::shared_ptr<MainActionableItem>> waitForLogin() = 0;
};

}  // namespace pelmora
