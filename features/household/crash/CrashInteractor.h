#pragma once

#include "features/household/crash/CrashContracts.h"
#include "platform/async/Job.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Asks whether the user is all right and counts down; when the count runs out or help is asked
// for, the emergency contacts count as alerted. Nothing is sent anywhere: the alert is shown only.
class CrashInteractor final : public PresentableInteractor<CrashPresentable, CrashListener>,
                              public CrashInteractable,
                              public CrashPresentableListener {
 public:
  static constexpr std::int32_t kTotalSeconds = 30;
  static constexpr std::int64_t kTickMillis = 1000;
  static constexpr const char* kEmergencyNumber = "911";

  explicit CrashInteractor(std::shared_ptr<CrashPresentable> presenter);

  // The demo contacts, in order.
  static const std::vector<CrashDial>& dials();

  std::shared_ptr<CrashRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<CrashRouting> router) override { router_ = std::move(router); }

  void imOk() override;
  void crashButOk() override;
  void needHelp() override;
  void imSafe() override;

 protected:
  void didBecomeActive() override;

 private:
  Task<void> countdown();
  void advanceToAlerted();
  void cancelCountdown();
  void render();
  void resolve();

  std::weak_ptr<CrashRouting> router_;
  std::string phase_ = CrashViewModel::PHASE_DETECTING;
  std::int32_t secondsLeft_ = kTotalSeconds;
  Job countdown_;
};

}  // namespace pelmora
