#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "features/household/sidemenu/SideMenuContracts.h"

#include <QWidget>

#include <functional>

namespace pelmora {

class SymbolView;
class TamselLabel;
class TamselPress;

// One entry of the side menu: its symbol and title on the dark rail, the selected one on the
// selection face. Acts on the press of the mouse button, and on Space or Return from the keyboard.
// Whether it is selected is fixed when it is made: the menu makes new tabs on every render.
class SideMenuTab final : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  static constexpr int kHeight = 40;

  SideMenuTab(const MenuItemVm& item, bool selected, std::function<void()> onClick, QWidget* parent = nullptr);

  bool isSelected() const { return selected_; }
  bool isHovering() const { return hovering_; }
  TamselLabel* label() const { return label_; }
  SymbolView* icon() const { return icon_; }

  QSize sizeHint() const override;

  QAccessible::Role accessibleRole() const override { return QAccessible::PageTab; }
  QString accessibleLabel() const override;
  std::optional<bool> accessibleSelected() const override { return selected_; }
  bool hasAccessiblePress() const override { return true; }
  bool accessiblePress() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void setHovering(bool hovering);
  void fire();

  std::function<void()> onClick_;
  bool selected_;
  bool hovering_ = false;
  SymbolView* icon_;
  TamselLabel* label_;
  TamselPress* press_;
};

}  // namespace pelmora
