#pragma once

namespace pelmora {

// A tab with screens of its own goes back to its first screen.
class TabContentRoot {
 public:
  virtual ~TabContentRoot() = default;
  virtual void popToRoot() = 0;
};

}  // namespace pelmora
