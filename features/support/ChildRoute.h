#pragma once

#include "ribs/Routing.h"

#include <memory>
#include <utility>

namespace pelmora {

// A router's slot for one child unit: built, kept, shown and then attached; emptied, detached and then
// hidden. A second route to a held child, or away from an empty slot, does nothing. The slot is empty
// before the child detaches, and the child lives until the route away ends: it may be finishing from
// inside its own task.
template <class ChildRouting>
class ChildRoute {
 public:
  template <class Build, class Show>
  void routeTo(Routing& parent, Build build, Show show) {
    if (child_) return;
    child_ = build();
    show(*child_);
    parent.attachChild(child_);
  }

  template <class Hide>
  void routeAway(Routing& parent, Hide hide) {
    if (!child_) return;
    auto child = std::move(child_);
    parent.detachChild(child);
    hide();
  }

  const std::shared_ptr<ChildRouting>& child() const { return child_; }

 private:
  std::shared_ptr<ChildRouting> child_;
};

}  // namespace pelmora
