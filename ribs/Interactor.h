#pragma once

#include "platform/async/StateStream.h"
#include "platform/async/SupervisorScope.h"
#include "ribs/Interactable.h"

#include <functional>
#include <memory>
#include <utility>

namespace pelmora {

// Holds a unit's logic and state. While active it owns a task scope in which all the unit's
// asynchronous work runs; resigning cancels that work, and so does the interactor going away.
// A task launched in the scope holds the interactor only while one of its steps runs (so a unit
// detached from inside its own task finishes its step) and weakly while it waits (so a unit whose
// owners dropped it is freed, and its waiting tasks end cancelled). Main thread only.
class Interactor : public virtual Interactable, public std::enable_shared_from_this<Interactor> {
 public:
  Interactor() = default;
  ~Interactor() override;
  Interactor(const Interactor&) = delete;
  Interactor& operator=(const Interactor&) = delete;

  bool isActive() const final { return active_.value(); }
  StateView<bool> isActiveStream() const final { return active_.view(); }
  void activate() final;
  void deactivate() final;

  // Valid between didBecomeActive() and willResignActive(), both included.
  SupervisorScope& activeScope() const;

 protected:
  virtual void didBecomeActive() {}
  virtual void willResignActive() {}

 private:
  StateStream<bool> active_{false};
  std::shared_ptr<SupervisorScope> activeScope_;
};

// An interactor paired with a presenter; its listener is the parent's interactor, held weakly.
template <class P, class L>
class PresentableInteractor : public Interactor {
 public:
  explicit PresentableInteractor(std::shared_ptr<P> presenter) : presenter_(std::move(presenter)) {}

  const std::shared_ptr<P>& presenter() const { return presenter_; }
  std::shared_ptr<L> listener() const { return listener_.lock(); }
  void setListener(std::weak_ptr<L> listener) { listener_ = std::move(listener); }

 private:
  std::shared_ptr<P> presenter_;
  std::weak_ptr<L> listener_;
};

// Turns the interactor's calls into view models and forwards the view's events to the interactor,
// its listener, which it holds weakly.
template <class V, class L>
class Presenter : public virtual Presentable {
 public:
  explicit Presenter(std::shared_ptr<V> view) : view_(std::move(view)) {}

  const std::shared_ptr<V>& view() const { return view_; }
  std::shared_ptr<L> listener() const { return listener_.lock(); }
  void setListener(std::weak_ptr<L> listener) { listener_ = std::move(listener); }

 protected:
  // Passes one of the view's events on, `forward(&Listener::save, title)`; an event that comes
  // after the listener has gone is dropped.
  template <class Event, class... Args>
  void forward(Event event, Args&&... args) const {
    if (auto target = listener()) std::invoke(event, *target, std::forward<Args>(args)...);
  }

 private:
  std::shared_ptr<V> view_;
  std::weak_ptr<L> listener_;
};

}  // namespace pelmora
