#pragma once

#include "platform/async/EventStream.h"
#include "platform/async/SupervisorScope.h"
#include "ribs/Routing.h"

#include <memory>
#include <string>
#include <vector>

namespace pelmora {

// Attaches and detaches child routers, keeps every interactor below it as active as its own, and
// reports on a lifecycle stream and on the tree-change stream it shares with its root.
// Routers are owned by shared_ptr: a parent owns its children.
class RouterBase : public virtual Routing, public std::enable_shared_from_this<RouterBase> {
 public:
  explicit RouterBase(std::shared_ptr<Interactable> interactable);
  ~RouterBase() override;
  RouterBase(const RouterBase&) = delete;
  RouterBase& operator=(const RouterBase&) = delete;

  std::shared_ptr<Interactable> interactable() const final { return interactable_; }
  const std::vector<std::shared_ptr<Routing>>& children() const final { return children_; }
  EventSource<RouterLifecycle> lifecycle() const final { return lifecycle_.source(); }
  EventSource<TreeChange> treeChanges() const final { return treeChanges_.source(); }

  void load() final;
  void attachChild(std::shared_ptr<Routing> child) final;
  void detachChild(std::shared_ptr<Routing> child) final;
  void deinit() final;
  std::string toString() const override;

 protected:
  virtual void didLoad() {}

 private:
  static Task<void> bindSubtreeActiveState(std::weak_ptr<RouterBase> router, StateView<bool> active);
  static void setSubtreeActive(Routing& router, bool active);

  std::shared_ptr<Interactable> interactable_;
  std::vector<std::shared_ptr<Routing>> children_;
  EventStream<RouterLifecycle> lifecycle_{1, 0};
  EventStream<TreeChange> treeChanges_{0, 64};
  SupervisorScope scope_;
  bool loaded_ = false;
};

template <class I>
class Router : public RouterBase {
 public:
  explicit Router(std::shared_ptr<I> interactor) : RouterBase(interactor), interactor_(std::move(interactor)) {}
  const std::shared_ptr<I>& interactor() const { return interactor_; }

 private:
  std::shared_ptr<I> interactor_;
};

template <class I, class V>
class ViewableRouter : public Router<I>, public virtual ViewableRouting {
 public:
  ViewableRouter(std::shared_ptr<I> interactor, std::shared_ptr<V> viewController)
      : Router<I>(std::move(interactor)), viewController_(std::move(viewController)) {}

  const std::shared_ptr<V>& viewController() const { return viewController_; }
  std::shared_ptr<ViewControllable> viewControllable() const override { return viewController_; }

 private:
  std::shared_ptr<V> viewController_;
};

// The root of the tree: launch() starts it without a parent.
template <class I, class V>
class LaunchRouter : public ViewableRouter<I, V>, public virtual LaunchRouting {
 public:
  using ViewableRouter<I, V>::ViewableRouter;

  void launch() override {
    this->interactable()->activate();
    this->load();
  }
};

}  // namespace pelmora
