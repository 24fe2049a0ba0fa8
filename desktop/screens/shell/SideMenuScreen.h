#pragma once

#include "features/household/sidemenu/SideMenuContracts.h"

#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QShortcut;
class QVBoxLayout;

namespace pelmora {

class SideMenuTab;

// The dark rail of the signed-in window: the product's name over one tab per menu entry. It draws
// the highlight it is given and reports choices; it never moves the highlight itself. Ctrl with the
// digit n (the desktop's command key) chooses the n-th entry anywhere in the window.
//
// For the keyboard and a screen reader the entries are a list of tabs: Up and Down move the keyboard
// from one to the next (Space or Return chooses it), and each reads as a tab, selected or not.
class SideMenuScreen final : public QWidget {
  Q_OBJECT

 public:
  using Select = std::function<void(const std::string& itemId)>;

  explicit SideMenuScreen(Select onSelect, QWidget* parent = nullptr);
  ~SideMenuScreen() override;

  void render(const std::vector<MenuItemVm>& items, const std::optional<std::string>& selectedId);

  const std::vector<std::string>& itemIds() const { return itemIds_; }
  std::vector<SideMenuTab*> tabs() const { return tabs_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void choose(std::size_t index);
  void enableShortcuts();

  Select onSelect_;
  QVBoxLayout* column_;
  std::vector<std::string> itemIds_;
  std::vector<SideMenuTab*> tabs_;
  // Ctrl+1 … Ctrl+9, made on the window the menu is shown in; only those naming an entry are on, so
  // the others pass on to the window.
  std::array<QPointer<QShortcut>, 9> shortcuts_{};
};

}  // namespace pelmora
