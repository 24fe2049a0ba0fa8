#include "ribs/Interactor.h"

#include "platform/async/MainExecutor.h"
#include "ribs/Errors.h"

namespace pelmora {

// Tasks hold their interactor only while a step runs, so an interactor whose owners let go while
// its tasks wait does go away, and takes its work with it.
Interactor::~Interactor() {
  if (activeScope_) activeScope_->cancel();
}

void Interactor::activate() {
  assertMainThread();
  if (isActive()) return;
  activeScope_ = std::make_shared<SupervisorScope>(MainExecutor::immediate());
  activeScope_->setKeepAlive(weak_from_this());
  active_.set(true);
  didBecomeActive();
}

void Interactor::deactivate() {
  assertMainThread();
  if (!isActive()) return;
  // The hooks and the collectors woken below may drop the last owner of this interactor.
  auto self = weak_from_this().lock();
  willResignActive();
  // Cancelled while still in place: a task that the cancellation resumes may still read the scope.
  if (auto scope = activeScope_) scope->cancel();
  activeScope_.reset();
  active_.set(false);
}

SupervisorScope& Interactor::activeScope() const {
  assertMainThread();
  if (!activeScope_) {
    throw IllegalStateError("activeScope is only available between didBecomeActive() and willResignActive()");
  }
  return *activeScope_;
}

}  // namespace pelmora
