#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace pelmora {

// The one way up the tree: every interactor, presenter and view holder keeps whoever listens to it
// in one of these, since the listener owns the caller and not the reverse. A call made after the
// listener has gone is dropped.
template <class Listener>
class WeakListener {
 public:
  WeakListener() = default;
  explicit WeakListener(std::weak_ptr<Listener> listener) : listener_(std::move(listener)) {}

  std::shared_ptr<Listener> get() const { return listener_.lock(); }
  void set(std::weak_ptr<Listener> listener) { listener_ = std::move(listener); }

  // Passes one call on, `forward(&Listener::save, title)`, or `forward(send)` with a callable that
  // takes the listener; the listener is held for the length of the call.
  template <class Call, class... Args>
  void forward(Call&& call, Args&&... args) const {
    if (auto target = get()) std::invoke(std::forward<Call>(call), *target, std::forward<Args>(args)...);
  }

 private:
  std::weak_ptr<Listener> listener_;
};

template <class Listener>
WeakListener(std::shared_ptr<Listener>) -> WeakListener<Listener>;

}  // namespace pelmora
