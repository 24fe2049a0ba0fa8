#pragma once

#include "platform/async/StateStream.h"
#include "platform/async/SupervisorScope.h"
#include "ribs/Interactable.h"
#include "ribs/WeakListener.h"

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

// The listener of an interactor or a presenter, held weakly; `forward(&Listener::save, title)`
// passes one call up, and a call made after the listener has gone is dropped.
template <class L>
class HasListener {
 public:
  std::shared_ptr<L> listener() const { return listener_.get(); }
  void setListener(std::weak_ptr<L> listener) { listener_.set(std::move(listener)); }

 protected:
  template <class Call, class... Args>
  void forward(Call&& call, Args&&... args) const {
    listener_.forward(std::forward<Call>(call), std::forward<Args>(args)...);
  }

 private:
  WeakListener<L> listener_;
};

// An interactor paired with a presenter; its listener is the parent's interactor.
template <class P, class L>
class PresentableInteractor : public Interactor, public HasListener<L> {
 public:
  explicit PresentableInteractor(std::shared_ptr<P> presenter) : presenter_(std::move(presenter)) {}

  const std::shared_ptr<P>& presenter() const { return presenter_; }

 private:
  std::shared_ptr<P> presenter_;
};

// Turns the interactor's calls into view models and forwards the view's events to the interactor,
// its listener.
template <class V, class L>
class Presenter : public virtual Presentable, public HasListener<L> {
 public:
  explicit Presenter(std::shared_ptr<V> view) : view_(std::move(view)) {}

  const std::shared_ptr<V>& view() const { return view_; }

 private:
  std::shared_ptr<V> view_;
};

}  // namespace pelmora
