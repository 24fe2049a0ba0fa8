#pragma once

#include <functional>

namespace pelmora {

using Work = std::function<void()>;

class Executor {
 public:
  virtual ~Executor() = default;

  // Runs work as soon as this executor allows: in place where its rules permit, queued otherwise.
  virtual void dispatch(Work work) = 0;
  // Always runs work later, never inside the caller.
  virtual void post(Work work) = 0;
  // True when code running right now on this thread already belongs to this executor.
  virtual bool isCurrent() const = 0;
};

}  // namespace pelmora
