/*
 * Keeps every interactor in a router tree as active as its router's own, and attaches and detaches
 * children. load() launches a task on the router's scope that collects its interactor's active
 * state and walks the whole subtree on each value. attachChild hands the tree-change stream down,
 * activates and loads the child, then reports it. detachChild and deinit undo this on the main
 * thread.
 */
#include "ribs/Router.h"

#include "platform/async/MainExecutor.h"
#include "ribs/Errors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <cxxabi.h>
#include <typeinfo>

namespace pelmora {
namespace {

std::string typeName(const std::type_info& type) {
  int status = 0;
  // The demangler returns malloc'd memory or null; on failure the mangled name is used, and
  // freeing null does nothing.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

std::string describe(const void* object, const std::type_info& type) {
  char address[32];
  std::snprintf(address, sizeof address, "%p", object);
  return typeName(type) + "@" + address;
}

// Depth-first, pre-order; each router's children are read when the walk reaches it, so children
// attached by an activation earlier in the walk are visited too.
void iterateSubtree(Routing& router, const std::function<void(Routing&)>& visit) {
  visit(router);
  for (std::size_t i = 0; i < router.children().size(); ++i) {
    // Held by copy, so the child lives through its visit even if that visit detaches it from this
    // list.
    std::shared_ptr<Routing> child = router.children()[i];
    iterateSubtree(*child, visit);
  }
}

}  // namespace

std::size_t TreeChange::hash() const noexcept { return std::hash<const Routing*>()(router.get()); }

std::string TreeChange::toString() const {
  const char* name = kind == Kind::Attached ? "Attached" : "Detached";
  return std::string(name) + "(router=" + (router ? router->toString() : "null") + ")";
}

RouterBase::RouterBase(std::shared_ptr<Interactable> interactable)
    : interactable_(std::move(interactable)), scope_(MainExecutor::immediate()) {
  children_.reserve(10);
}

// A router that goes away ends its own work (the subtree binding) at once; its interactor, when
// this was its last owner, cancels its scope in turn.
RouterBase::~RouterBase() { scope_.cancel(); }

std::string RouterBase::toString() const { return describe(this, typeid(*this)); }

void RouterBase::load() {
  assertMainThread();
  if (loaded_) return;
  loaded_ = true;
  // The router is held weakly so this task does not keep it alive, and the stream's first value
  // brings the subtree in line at once.
  scope_.launch(bindSubtreeActiveState(weak_from_this(), interactable_->isActiveStream()));
  lifecycle_.tryEmit(RouterLifecycle::DidLoad);
  didLoad();
}

Task<void> RouterBase::bindSubtreeActiveState(std::weak_ptr<RouterBase> weakRouter, StateView<bool> active) {
  auto collection = active.collect([weakRouter](bool isActive) {
    auto router = weakRouter.lock();
    if (!router) return;
    iterateSubtree(*router, [isActive](Routing& visited) { setSubtreeActive(visited, isActive); });
  });
  co_await std::move(collection);
}

void RouterBase::setSubtreeActive(Routing& router, bool active) {
  auto interactable = router.interactable();
  if (active && !interactable->isActive()) interactable->activate();
  if (!active && interactable->isActive()) interactable->deactivate();
}

void RouterBase::attachChild(std::shared_ptr<Routing> child) {
  assertMainThread();
  if (std::find(children_.begin(), children_.end(), child) != children_.end()) {
    throw IllegalArgumentError("Child " + child->toString() + " is already attached to " + toString() + ".");
  }
  children_.push_back(child);
  // The child shares its parent's stream, so changes anywhere below reach the root; only
  // RouterBase children get it.
  if (auto* base = dynamic_cast<RouterBase*>(child.get())) base->treeChanges_ = treeChanges_;
  child->interactable()->activate();
  child->load();
  treeChanges_.tryEmit(TreeChange::attached(child));
}

void RouterBase::detachChild(std::shared_ptr<Routing> child) {
  assertMainThread();
  // Deactivated and torn down even when not in this list; the detached change is still emitted.
  child->interactable()->deactivate();
  child->deinit();
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  treeChanges_.tryEmit(TreeChange::detached(child));
}

void RouterBase::deinit() {
  assertMainThread();
  interactable_->deactivate();
  // Copied, since detachChild erases from children_ while this loop runs.
  auto children = children_;
  for (auto& child : children) detachChild(child);
  lifecycle_.tryEmit(RouterLifecycle::DidUnload);
  // Cancelled last, ending the subtree binding after the unload event is emitted.
  scope_.cancel();
}

}  // namespace pelmora
