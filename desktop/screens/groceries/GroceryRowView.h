#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselCheckbox.h"
#include "desktop/kit/TamselFont.h"
#include "features/planner/groceries/GroceriesViewModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace pelmora {

class TamselPress;

// One item of the grocery list: a check box, the name (struck through and muted once checked) and
// the quantity at the right. The check box takes its own clicks and shows the item's mark as the
// row is given it (the core answers a click at once); a click anywhere else on the row, except a
// margin of 8 px around the check box, opens the item. The texts are drawn by the row itself, so
// each row costs two widgets, not four; the list recycles them.
// From the keyboard the row is a Tab stop: Space checks or clears the item, Return opens it; the
// check box, named by the item for a screen reader, is the next stop. Left and Right move between
// the two and never leave the row.
// A mark sent and not yet kept shows at once, but a reader is told the mark kept until the service
// answers: then a kept mark is told as a change, and a refused one was never claimed.
class GroceryRowView final : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  // Both actions are told the id of the item the row shows at that moment.
  using ItemAction = std::function<void(const std::string& id)>;

  GroceryRowView(const GroceryRow& row, ItemAction onToggle, ItemAction onTapRow = {}, QWidget* parent = nullptr);

  const GroceryRow& row() const { return row_; }
  // Shows a changed item, or another one, in place; the row keeps its focus. The list cancels the
  // presses of a row it gives another item, so a press begun on that one never opens this one.
  void setRow(const GroceryRow& row);
  TamselCheckbox* checkbox() const { return checkbox_; }
  // The keyboard is on the row or on its box.
  bool hasKeyboard() const;
  // The row as a reader names it when it comes to it: name, quantity, mark.
  QString spokenWhole() const;

  static TamselTextFont nameFont(bool checked);
  static TamselTextFont quantityFont();
  QRectF nameRect() const;
  QRectF quantityRect() const;
  // Where a click is left to the check box alone: its frame grown by 8 px on every side.
  QRectF checkboxZone() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // A check box to a screen reader: the row has the keyboard when Space checks the item, and a
  // reader speaks the change of a check box it is on (of a list item, nothing). The list shows it
  // inside an item of its own, so the reader still counts every row.
  QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
  QString accessibleLabel() const override;
  QString accessibleValue() const override;
  QString accessibleDescription() const override { return accessibleValue(); }
  std::optional<bool> accessibleChecked() const override { return kept_; }
  bool hasAccessiblePress() const override { return static_cast<bool>(onTapRow_); }
  bool accessiblePress() override;
  bool hasAccessibleToggle() const override { return true; }
  bool accessibleToggle() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void measure();
  // The mark kept for `row`, shown after `row_`.
  bool keptFor(const GroceryRow& row) const;
  // Asks the core to check or clear the item; the mark follows the row it is given next.
  void toggle();

  GroceryRow row_;
  // The mark as the service keeps it, which a reader is told; the one drawn may be ahead of it.
  bool kept_;
  QString name_;
  QString quantity_;
  ItemAction onToggle_;
  ItemAction onTapRow_;
  QPointer<TamselCheckbox> checkbox_;
  TamselPress* press_;
  qreal quantityWidth_ = 0;
  qreal nameWidth_ = 0;
};

}  // namespace pelmora
