#pragma once

namespace pelmora {

// What a router can show: every feature's viewable and view-controllable interfaces extend it.
class ViewControllable {
 public:
  virtual ~ViewControllable() = default;
};

}  // namespace pelmora
