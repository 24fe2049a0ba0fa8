#include "tests/screens/LayoutCheck.h"

#include "desktop/kit/OverlapRowLayout.h"

#include <QLayout>
#include <QWidget>

#include <sstream>

namespace pelmora::testing {
namespace {

std::string describe(const QWidget* widget) {
  std::ostringstream text;
  text << widget->metaObject()->className();
  if (!widget->objectName().isEmpty()) text << " '" << widget->objectName().toStdString() << "'";
  for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (!up->objectName().isEmpty()) {
      text << " in '" << up->objectName().toStdString() << "'";
      break;
    }
  }
  const QRect r = widget->geometry();
  text << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  return text.str();
}

// The shown widgets a layout places, through its nested layouts.
void placedBy(QLayout* layout, std::vector<QWidget*>& widgets) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* widget = item->widget()) {
      if (!widget->isHidden() && !widget->isWindow()) widgets.push_back(widget);
    } else if (QLayout* inner = item->layout()) {
      placedBy(inner, widgets);
    }
  }
}

// The kit's row whose items overlap on purpose (a stack of avatars).
bool overlapsByDesign(const QLayout* layout) { return qobject_cast<const OverlapRowLayout*>(layout) != nullptr; }

// The least size a layout gives the widget: its own minimum, where set, else its hint, never more
// than its maximum (a height fixed below the hint is the owner's choice, not a squeeze).
QSize leastSize(const QWidget* widget) {
  QSize least = widget->minimumSizeHint();
  if (widget->minimumWidth() > 0) least.setWidth(widget->minimumWidth());
  if (widget->minimumHeight() > 0) least.setHeight(widget->minimumHeight());
  return least.boundedTo(widget->maximumSize());
}

bool squeezed(const QWidget* widget) {
  const QSize least = leastSize(widget);
  const QSizePolicy policy = widget->sizePolicy();
  const bool shortOfHeight =
      least.height() > 0 && policy.verticalPolicy() != QSizePolicy::Ignored && widget->height() < least.height();
  const bool shortOfWidth =
      least.width() > 0 && policy.horizontalPolicy() != QSizePolicy::Ignored && widget->width() < least.width();
  return shortOfHeight || shortOfWidth;
}

void check(QWidget* parent, std::vector<std::string>& faults) {
  if (QLayout* layout = parent->layout()) {
    std::vector<QWidget*> placed;
    placedBy(layout, placed);
    for (std::size_t i = 0; i < placed.size(); ++i) {
      QWidget* child = placed[i];
      if (!parent->rect().contains(child->geometry())) {
        faults.push_back(describe(child) + " lies outside " + describe(parent));
      }
      if (squeezed(child)) {
        const QSize least = leastSize(child);
        faults.push_back(describe(child) + " is squeezed below " + std::to_string(least.width()) + "x" +
                         std::to_string(least.height()));
      }
      for (std::size_t j = i + 1; j < placed.size() && !overlapsByDesign(layout); ++j) {
        const QRect other = placed[j]->geometry();
        // Widgets on one and the same rectangle are pages stacked over one another (pinned).
        if (child->geometry().intersects(other) && child->geometry() != other) {
          faults.push_back(describe(child) + " overlaps " + describe(placed[j]));
        }
      }
    }
  }
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child != nullptr && !child->isWindow() && child->isVisible()) check(child, faults);
  }
}

}  // namespace

std::vector<std::string> layoutFaults(QWidget* root) {
  std::vector<std::string> faults;
  if (root != nullptr) check(root, faults);
  return faults;
}

}  // namespace pelmora::testing
