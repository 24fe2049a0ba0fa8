/*
 * Declares the contracts for one tab on the details page. The tab is a leaf: its presenter only
 * renders a DetailTabViewModel for an item and kind. Its listeners and view delegate carry no
 * calls beyond the view lifecycle. Its routing exposes the tab's view so the details router can
 * add it to the page. DetailTabView joins the rendering side and the controllable side of one view
 * object, which DetailTabViewFactory creates and DetailTabDependency supplies.
 */
#pragma once

#include "features/planner/details/tab/DetailTabKind.h"
#include "features/support/ViewLifecycle.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/demo/ItemsService.h"
#include "services/values/Record.h"

#include <memory>
#include <string>

namespace pelmora {

// Everything one tab shows, rendered in one piece: the tab's key and title and the text beneath
// them.
struct DetailTabViewModel {
  std::string key;
  std::string title;
  std::string body;

  PELMORA_RECORD(DetailTabViewModel, key, title, body)
};

class DetailTabRouting;
class DetailTabViewControllable;

// A tab reports nothing to its parent.
class DetailTabListener {
 public:
  virtual ~DetailTabListener() = default;
};

class DetailTabInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<DetailTabRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<DetailTabRouting> router) = 0;
};

// A leaf: no routes of its own.
class DetailTabRouting : public virtual ViewableRouting {
 public:
  // The parent takes this view and places it among the page's tabs.
  virtual std::shared_ptr<DetailTabViewControllable> detailTabViewControllable() const = 0;
};

class DetailTabPresentable : public virtual Presentable {
 public:
  virtual void present(const Item& item, DetailTabKind kind) = 0;
};

class DetailTabPresentableListener {
 public:
  virtual ~DetailTabPresentableListener() = default;
};

class DetailTabViewDelegate : public ViewLifecycle {};

class DetailTabViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<DetailTabViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<DetailTabViewDelegate> delegate) = 0;
  virtual void renderTab(const DetailTabViewModel& viewModel) = 0;
};

class DetailTabViewControllable : public virtual ViewControllable {};

class DetailTabView : public virtual DetailTabViewable, public virtual DetailTabViewControllable {};

class DetailTabViewFactory {
 public:
  virtual ~DetailTabViewFactory() = default;
  virtual std::shared_ptr<DetailTabView> create() = 0;
};

class DetailTabDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<DetailTabViewFactory> detailTabViewFactory() const = 0;
};

class DetailTabBuildable {
 public:
  virtual ~DetailTabBuildable() = default;
  virtual std::shared_ptr<DetailTabRouting> build(const Item& item, DetailTabKind kind) = 0;
};

}  // namespace pelmora
