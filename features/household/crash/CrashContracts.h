/*
 * Defines the data and interfaces of the crash-check unit: the dial and view-model records, the
 * view contract with its tap delegate, and the routing, interactor, listener, presentable and
 * dependency interfaces. Taps go from the view's delegate to the presentable listener. The
 * interactor sends a CrashViewModel back through the presentable to renderCrash. The end of the
 * check leaves the unit through CrashListener.
 */
#pragma once

#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/values/Record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// One emergency contact.
struct CrashDial {
  CrashDial(std::string label, std::string number) : label(std::move(label)), number(std::move(number)) {}

  std::string label;
  std::string number;  // international form

  PELMORA_RECORD(CrashDial, label, number)
};

struct CrashViewModel {
  // phase holds one of these three strings as plain text; the interactor starts in detecting and
  // moves to alerted or okay_notified.
  static constexpr const char* PHASE_DETECTING = "detecting";
  static constexpr const char* PHASE_ALERTED = "alerted";
  static constexpr const char* PHASE_OKAY_NOTIFIED = "okay_notified";

  CrashViewModel(std::string phase, std::int32_t countdownSeconds, std::int32_t totalSeconds,
                 std::vector<std::string> notifiedNames, std::vector<CrashDial> dials, std::string emergencyNumber)
      : phase(std::move(phase)),
        countdownSeconds(countdownSeconds),
        totalSeconds(totalSeconds),
        notifiedNames(std::move(notifiedNames)),
        dials(std::move(dials)),
        emergencyNumber(std::move(emergencyNumber)) {}

  std::string phase;
  // Seconds still left while detecting, counting down from totalSeconds: 30 at the start, 29 after
  // the first tick.
  std::int32_t countdownSeconds;
  std::int32_t totalSeconds;
  // The dial labels, in the same order as dials.
  std::vector<std::string> notifiedNames;
  std::vector<CrashDial> dials;
  std::string emergencyNumber;  // carried, not drawn

  PELMORA_RECORD(CrashViewModel, phase, countdownSeconds, totalSeconds, notifiedNames, dials, emergencyNumber)
};

// The view contract.

class CrashViewDelegate {
 public:
  virtual ~CrashViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  // The four answers; the presenter relays each one to the matching CrashPresentableListener
  // method.
  virtual void didTapImOk() = 0;
  virtual void didTapCrashButOk() = 0;
  virtual void didTapNeedHelp() = 0;
  virtual void didTapImSafe() = 0;
};

class CrashViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<CrashViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<CrashViewDelegate> delegate) = 0;
  virtual void renderCrash(const CrashViewModel& viewModel) = 0;
};

class CrashViewControllable : public virtual ViewControllable {};

// One object fills both roles; the builder gives it to the presenter as the viewable and to the
// router as the controllable.
class CrashView : public CrashViewable, public CrashViewControllable {};

class CrashViewFactory {
 public:
  virtual ~CrashViewFactory() = default;
  virtual std::shared_ptr<CrashView> create() = 0;
};

// The unit's interfaces.

class CrashRouting : public virtual ViewableRouting {};

class CrashInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<CrashRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<CrashRouting> router) = 0;
};

class CrashListener {
 public:
  virtual ~CrashListener() = default;
  virtual void didResolveCrash(CrashInteractable& interactable) = 0;
};

class CrashPresentable : public virtual Presentable {
 public:
  virtual void presentCrash(const CrashViewModel& viewModel) = 0;
};

class CrashPresentableListener {
 public:
  virtual ~CrashPresentableListener() = default;
  virtual void imOk() = 0;
  virtual void crashButOk() = 0;
  virtual void needHelp() = 0;
  virtual void imSafe() = 0;
};

class CrashDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<CrashViewFactory> crashViewFactory() const = 0;
};

class CrashBuildable {
 public:
  virtual ~CrashBuildable() = default;
  virtual std::shared_ptr<CrashRouting> build(std::weak_ptr<CrashListener> listener) = 0;
};

}  // namespace pelmora
