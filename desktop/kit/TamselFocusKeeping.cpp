#include "desktop/kit/TamselFocusKeeping.h"

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselScroll.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace pelmora::TamselFocusKeeping {

namespace {

// The row of `rows` that is `widget` or holds it.
QWidget* rowHolding(const std::vector<QWidget*>& rows, const QWidget* widget) {
  const auto found = std::find_if(rows.begin(), rows.end(), [widget](const QWidget* row) {
    return row != nullptr && (row == widget || row->isAncestorOf(widget));
  });
  return found != rows.end() ? *found : nullptr;
}

// The widgets named `name` in `rows`, each row itself first, then what it holds, in order.
std::vector<QWidget*> namesakes(const std::vector<QWidget*>& rows, const QString& name) {
  std::vector<QWidget*> found;
  for (QWidget* row : rows) {
    if (row == nullptr) continue;
    if (row->objectName() == name) found.push_back(row);
    for (QWidget* inside : row->findChildren<QWidget*>(name)) found.push_back(inside);
  }
  return found;
}

// The widget of the new rows in `focus`'s place: its name, at its place among its namesakes.
QWidget* counterpartOf(const QWidget* focus, const std::vector<QWidget*>& old, const std::vector<QWidget*>& rows) {
  if (focus->objectName().isEmpty()) return nullptr;
  const std::vector<QWidget*> before = namesakes(old, focus->objectName());
  const auto at = std::find(before.begin(), before.end(), focus);
  const std::vector<QWidget*> after = namesakes(rows, focus->objectName());
  const auto index = static_cast<std::size_t>(at - before.begin());
  return at != before.end() && index < after.size() ? after[index] : nullptr;
}

void addReading(const QWidget& widget, QStringList& parts) {
  parts << widget.objectName();
  const auto* element = dynamic_cast<const TamselAccessible*>(&widget);
  const QString name = widget.accessibleName();
  const QString description = widget.accessibleDescription();
  parts << (name.isEmpty() && element != nullptr ? element->accessibleLabel() : name);
  parts << (description.isEmpty() && element != nullptr ? element->accessibleDescription() : description);
  if (element != nullptr) parts << element->accessibleValue();
}

}  // namespace

QString readingOf(const QWidget& widget) {
  QStringList parts;
  addReading(widget, parts);
  for (const QWidget* inside : widget.findChildren<QWidget*>()) addReading(*inside, parts);
  return parts.join(QChar(u'\n'));
}

void setRows(TamselScroll& scroll, std::vector<QWidget*> rows) {
  QWidget* focus = QApplication::focusWidget();
  const std::vector<QWidget*> old = scroll.rows();
  QWidget* held = focus != nullptr ? rowHolding(old, focus) : nullptr;
  QWidget* counterpart = held != nullptr && std::find(rows.begin(), rows.end(), held) == rows.end()
                             ? counterpartOf(focus, old, rows)
                             : nullptr;
  if (counterpart == nullptr) {
    scroll.setRows(rows);
    return;
  }
  QWidget* fresh = rowHolding(rows, counterpart);
  if (readingOf(*held) == readingOf(*fresh)) {
    std::replace(rows.begin(), rows.end(), fresh, held);
    // Never shown: a row the column would have adopted goes at once; a borrowed one stays its owner's.
    if (fresh->parentWidget() == nullptr) delete fresh;
    scroll.setRows(rows);
    return;
  }
  // Let go first, so the row going away does not send the keyboard on to the next control.
  focus->clearFocus();
  scroll.setRows(rows);
  counterpart->setFocus(Qt::OtherFocusReason);
}

}  // namespace pelmora::TamselFocusKeeping
