#pragma once

namespace pelmora {

// Events a view sends about itself.
class ViewLifecycle {
 public:
  virtual ~ViewLifecycle() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
};

}  // namespace pelmora
