/*
 * Test doubles for the router tests. RecordingInteractor appends "<name>.didBecomeActive" or
 * "<name>.willResignActive" to a log shared by the whole tree, and notes which scope was active
 * inside each hook. It then runs an optional callback, so a test can attach or detach from inside
 * activation. makeUnit builds an interactor and a TestRouter around it that share one log, so the
 * log order shows the order in which hooks ran across routers.
 */
#pragma once

#include "ribs/Interactor.h"
#include "ribs/Router.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::testing {

// An interactor that writes its hooks into a shared log and can run extra work in them.
class RecordingInteractor : public Interactor {
 public:
  RecordingInteractor(std::string name, std::shared_ptr<std::vector<std::string>> log)
      : name_(std::move(name)), log_(std::move(log)) {}

  std::function<void()> onBecomeActive;
  std::function<void()> onResignActive;
  // Null until the matching hook first runs.
  SupervisorScope* scopeInDidBecomeActive = nullptr;
  SupervisorScope* scopeInWillResignActive = nullptr;

 protected:
  void didBecomeActive() override {
    scopeInDidBecomeActive = &activeScope();
    log_->push_back(name_ + ".didBecomeActive");
    if (onBecomeActive) onBecomeActive();
  }
  void willResignActive() override {
    scopeInWillResignActive = &activeScope();
    log_->push_back(name_ + ".willResignActive");
    if (onResignActive) onResignActive();
  }

 private:
  std::string name_;
  std::shared_ptr<std::vector<std::string>> log_;
};

class TestRouter : public Router<RecordingInteractor> {
 public:
  using Router::Router;
};

struct Unit {
  std::shared_ptr<RecordingInteractor> interactor;
  std::shared_ptr<TestRouter> router;
};

inline Unit makeUnit(const std::string& name, std::shared_ptr<std::vector<std::string>> log) {
  auto interactor = std::make_shared<RecordingInteractor>(name, std::move(log));
  return {interactor, std::make_shared<TestRouter>(interactor)};
}

}  // namespace pelmora::testing
