#pragma once

#include "ribs/Interactable.h"

#include <functional>

namespace pelmora {

// A presenter that shows a blocking loading state.
class BasePresentable : public virtual Presentable {
 public:
  virtual void presentLoading() = 0;
  // Clears the loading state, renders, then runs `callback` when one is given.
  virtual void hideLoading(std::function<void()> callback = {}) = 0;
};

// Events a view sends about itself.
class ViewLifecycle {
 public:
  virtual ~ViewLifecycle() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
};

// A tab with screens of its own goes back to its first screen.
class TabContentRoot {
 public:
  virtual ~TabContentRoot() = default;
  virtual void popToRoot() = 0;
};

}  // namespace pelmora
