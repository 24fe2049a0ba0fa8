#pragma once

#include "platform/async/StateStream.h"

namespace pelmora {

class InteractorScope {
 public:
  virtual ~InteractorScope() = default;
  virtual bool isActive() const = 0;
  // Gives the current state at once to a new collector, then every change.
  virtual StateView<bool> isActiveStream() const = 0;
};

// Feature interfaces extend this virtually, so one interactor can implement several of them.
class Interactable : public virtual InteractorScope {
 public:
  virtual void activate() = 0;
  virtual void deactivate() = 0;
};

// A marker every presenter carries.
class Presentable {
 public:
  virtual ~Presentable() = default;
};

}  // namespace pelmora
