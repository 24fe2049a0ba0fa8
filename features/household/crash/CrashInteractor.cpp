#include "features/household/crash/CrashInteractor.h"

#include "platform/async/Delay.h"

namespace pelmora {

CrashInteractor::CrashInteractor(std::shared_ptr<CrashPresentable> presenter)
    : PresentableInteractor(std::move(presenter)) {}

// Returns the same two contacts on every call; they are built once, on first use.
const std::vector<CrashDial>& CrashInteractor::dials() {
  static const std::vector<CrashDial> fixed = {
      CrashDial("Marta (Mom)", "+15551234567"),
      CrashDial("Tomas (Dad)", "+15559876543"),
  };
  return fixed;
}

void CrashInteractor::render() {
  std::vector<std::string> names;
  for (const CrashDial& dial : dials()) names.push_back(dial.label);
  presenter()->presentCrash(
      CrashViewModel(phase_, secondsLeft_, kTotalSeconds, std::move(names), dials(), kEmergencyNumber));
}

void CrashInteractor::didBecomeActive() {
  render();
  countdown_ = activeScope().launch(countdown());
}

// One tick a second while the user has not answered; the resignation of the unit ends it too.
Task<void> CrashInteractor::countdown() {
  for (;;) {
    // This check runs before each wait. If the count reaches 0 while still detecting, the phase
    // moves to alerted; if an answer has changed the phase, the loop simply ends. For example,
    // starting from 30 it renders 29 down to 0 and alerts after the thirtieth tick.
    if (secondsLeft_ < 1 || phase_ != CrashViewModel::PHASE_DETECTING) {
      if (phase_ == CrashViewModel::PHASE_DETECTING) advanceToAlerted();
      co_return;
    }
    co_await delay(kTickMillis);
    --secondsLeft_;
    if (phase_ == CrashViewModel::PHASE_DETECTING) render();
  }
}

void CrashInteractor::cancelCountdown() { countdown_.cancel(); }

void CrashInteractor::advanceToAlerted() {
  cancelCountdown();
  phase_ = CrashViewModel::PHASE_ALERTED;
  render();
}

void CrashInteractor::resolve() { forward(&CrashListener::didResolveCrash, *this); }

void CrashInteractor::imOk() {
  cancelCountdown();
  resolve();
}

void CrashInteractor::crashButOk() {
  cancelCountdown();
  phase_ = CrashViewModel::PHASE_OKAY_NOTIFIED;
  render();
}

void CrashInteractor::needHelp() { advanceToAlerted(); }

void CrashInteractor::imSafe() { resolve(); }

}  // namespace pelmora
