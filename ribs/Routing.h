#pragma once

#include "platform/async/EventStream.h"
#include "ribs/Interactable.h"
#include "ribs/ViewControllable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {

enum class RouterLifecycle { DidLoad, DidUnload };

class Routing;

// A child attached to or detached from a router anywhere in the tree.
struct TreeChange {
  enum class Kind { Attached, Detached };

  Kind kind;
  std::shared_ptr<Routing> router;

  static TreeChange attached(std::shared_ptr<Routing> router) { return {Kind::Attached, std::move(router)}; }
  static TreeChange detached(std::shared_ptr<Routing> router) { return {Kind::Detached, std::move(router)}; }

  // Written out rather than generated from a field list: the router is compared and hashed by
  // identity, and the text names the kind of change before the router's own text.
  bool operator==(const TreeChange& other) const { return kind == other.kind && router == other.router; }
  // Follows the router, like equality.
  std::size_t hash() const noexcept;
  std::string toString() const;
};

class RouterScope {
 public:
  virtual ~RouterScope() = default;
  virtual EventSource<RouterLifecycle> lifecycle() const = 0;
};

class Routing : public virtual RouterScope {
 public:
  virtual std::shared_ptr<Interactable> interactable() const = 0;
  // The live list, not a copy.
  virtual const std::vector<std::shared_ptr<Routing>>& children() const = 0;
  virtual EventSource<TreeChange> treeChanges() const = 0;
  virtual void load() = 0;
  virtual void attachChild(std::shared_ptr<Routing> child) = 0;
  virtual void detachChild(std::shared_ptr<Routing> child) = 0;
  virtual void deinit() = 0;
  // The text form used in messages: the type's name and the object's address.
  virtual std::string toString() const = 0;
};

class ViewableRouting : public virtual Routing {
 public:
  virtual std::shared_ptr<ViewControllable> viewControllable() const = 0;
};

class LaunchRouting : public virtual ViewableRouting {
 public:
  virtual void launch() = 0;
};

}  // namespace pelmora

template <>
struct std::hash<pelmora::TreeChange> {
  std::size_t operator()(const pelmora::TreeChange& change) const noexcept { return change.hash(); }
};
