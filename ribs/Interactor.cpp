#include "ribs/Interactor.h"

#include "platform/async/MainExecutor.h"
#include "ribs/Errors.h"

namespace pelmora {

Interactor::~Interactor() {
  if (activeScope_) activeScope_->cancel();
}

void Interactor::activate() {
  if (isActive()) return;
  activeScope_ = std::make_shared<SupervisorScope>(MainExecutor::immediate());
  activeScope_->setKeepAlive(weak_from_this());
  active_.set(true);
  didBecomeActive();
}

void Interactor::deactivate() {
  if (!isActive()) return;
  // The hooks and the collectors woken below may drop the last owner of this interactor.
  auto self = weak_from_this().lock();
  willResignActive();
  auto scope = std::move(activeScope_);
  if (scope) scope->cancel();
  active_.set(false);
}

SupervisorScope& Interactor::activeScope() const {
  if (!activeScope_) {
    throw IllegalStateError("activeScope is only available between didBecomeActive() and willResignActive()");
  }
  return *activeScope_;
}

}  // namespace pelmora
