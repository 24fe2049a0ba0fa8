#pragma once

#include "features/household/sidemenu/SideMenuContracts.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace pelmora {

class SideMenuTab;

// The dark rail of the signed-in window: the product's name over one tab per menu entry. It draws
// the highlight it is given and reports choices; it never moves the highlight itself.
//
// For the keyboard and a screen reader the entries are one tab list: a single Tab stop (the tab
// with the keyboard, else the selected one), Up and Down move the keyboard from one tab to the next
// (Space or Return chooses it), and each reads as a tab, the current one selected.
class SideMenuScreen final : public QWidget {
  Q_OBJECT

 public:
  using Select = std::function<void(const std::string& itemId)>;

  explicit SideMenuScreen(Select onSelect, QWidget* parent = nullptr);

  void render(const std::vector<MenuItemVm>& items, const std::optional<std::string>& selectedId);

  const std::vector<std::string>& itemIds() const { return itemIds_; }
  std::vector<SideMenuTab*> tabs() const { return tabs_; }
  // The list holding the tabs, as a screen reader finds it.
  QWidget* tabList() const { return tabList_; }
  // The tab the keyboard enters the list on: the selected one, else the first; nothing when empty.
  SideMenuTab* entryTab() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Has the column around the list measure it again, now that its tabs changed.
  void fitColumnToTabs();
  // Makes the tab with the keyboard, else the entry tab, the list's one Tab stop.
  void updateStop();

  Select onSelect_;
  QWidget* tabList_;
  QVBoxLayout* column_;
  std::vector<std::string> itemIds_;
  std::vector<SideMenuTab*> tabs_;
  std::optional<std::string> selectedId_;
};

}  // namespace pelmora
