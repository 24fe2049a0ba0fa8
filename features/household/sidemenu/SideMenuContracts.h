/*
 * Defines the side menu's contracts. The menu's entries pass from the interactor to the presenter
 * as MenuItem values and reach the view as a SideMenuViewModel of MenuItemVm rows. A tap travels
 * back as an item id: from the view delegate to the presentable listener and then to
 * SideMenuListener. The highlight changes only through SideMenuActionableItem, which the main
 * router calls. Views are made by a factory from the dependency, and every back link to a view
 * delegate or router is weak.
 */
#pragma once

#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/values/Record.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// One of the content tabs.
struct MenuItem {
  MenuItem(std::string id, std::string title, std::string icon)
      : id(std::move(id)), title(std::move(title)), icon(std::move(icon)) {}

  // The id identifies the item to the listener and to highlight(); the title is only shown.
  std::string id;
  std::string title;
  std::string icon;  // a symbol image's name

  PELMORA_RECORD(MenuItem, id, title, icon)
};

// One row of the menu as the view draws it.
struct MenuItemVm {
  MenuItemVm(std::string id, std::string title, std::string icon)
      : id(std::move(id)), title(std::move(title)), icon(std::move(icon)) {}

  std::string id;
  std::string title;
  std::string icon;

  PELMORA_RECORD(MenuItemVm, id, title, icon)
};

// Everything the menu view needs for one full redraw.
struct SideMenuViewModel {
  SideMenuViewModel(std::vector<MenuItemVm> items, std::optional<std::string> selectedId)
      : items(std::move(items)), selectedId(std::move(selectedId)) {}

  std::vector<MenuItemVm> items;
  std::optional<std::string> selectedId;  // nothing: no row highlighted

  PELMORA_RECORD(SideMenuViewModel, items, selectedId)
};

// The view contract.

class SideMenuViewDelegate {
 public:
  virtual ~SideMenuViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  // Passes the tapped row's id, as given in MenuItemVm::id.
  virtual void didSelect(const std::string& itemId) = 0;
};

class SideMenuViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<SideMenuViewDelegate> delegate() const = 0;
  // Weak, so the view never owns the presenter that drives it.
  virtual void setDelegate(std::weak_ptr<SideMenuViewDelegate> delegate) = 0;
  virtual void renderMenu(const SideMenuViewModel& viewModel) = 0;
};

class SideMenuViewControllable : public virtual ViewControllable {};

// One object serves as both the presenter's view and the router's view controller.
class SideMenuView : public SideMenuViewable, public SideMenuViewControllable {};

class SideMenuViewFactory {
 public:
  virtual ~SideMenuViewFactory() = default;
  virtual std::shared_ptr<SideMenuView> create() = 0;
};

// The unit's interfaces.

class SideMenuRouting : public virtual ViewableRouting {};

class SideMenuInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<SideMenuRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<SideMenuRouting> router) = 0;
};

// How the main router reaches the menu to move the highlight.
class SideMenuActionableItem : public virtual Interactable {
 public:
  // nullopt clears the highlight; an id that matches no row highlights nothing that is shown.
  virtual void highlight(const std::optional<std::string>& itemId) = 0;
};

class SideMenuListener {
 public:
  virtual ~SideMenuListener() = default;
  // Sent for every tap, including a tap on the row already highlighted; the menu itself does not
  // move the highlight.
  virtual void didSelectMenuItem(const std::string& itemId) = 0;
  // The ids in menu order, sent each time the menu becomes active.
  virtual void didLoadMenuItems(const std::vector<std::string>& itemIds) = 0;
};

class SideMenuPresentable : public virtual Presentable {
 public:
  // Receives the whole list with each call, so each call redraws every row.
  virtual void presentMenu(const std::vector<MenuItem>& items, const std::optional<std::string>& selectedId) = 0;
};

class SideMenuPresentableListener {
 public:
  virtual ~SideMenuPresentableListener() = default;
  virtual void select(const std::string& id) = 0;
};

// The only thing the menu takes from its parent is the view factory.
class SideMenuDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<SideMenuViewFactory> sideMenuViewFactory() const = 0;
};

class SideMenuBuildable {
 public:
  virtual ~SideMenuBuildable() = default;
  // The listener is weak, so the built unit does not hold its parent alive.
  virtual std::shared_ptr<SideMenuRouting> build(std::weak_ptr<SideMenuListener> listener) = 0;
};

}  // namespace pelmora
