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

}  // namespace pelmora
