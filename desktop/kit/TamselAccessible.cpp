#include "desktop/kit/TamselAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <map>
#include <mutex>
#include <vector>

namespace pelmora {

namespace {

// One drawn part of a kit widget. It asks the widget's element afresh on every call, so it never
// answers for a part that is gone.
class TamselAccessiblePart final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TamselAccessiblePart(QAccessibleInterface* parent, QWidget* widget, std::shared_ptr<TamselAccessible*> handle,
                       int index)
      : parent_(parent), widget_(widget), handle_(std::move(handle)), index_(index) {}

  bool isValid() const override {
    const TamselAccessible* e = element();
    return e != nullptr && !widget_.isNull() && index_ < e->accessiblePartCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return parent_->window(); }
  QAccessibleInterface* parent() const override { return parent_; }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

  QString text(QAccessible::Text kind) const override {
    const TamselAccessible* e = element();
    if (!isValid()) {
      return {};
    }
    if (kind == QAccessible::Description) {
      return e->accessiblePartDescription(index_);
    }
    return kind == QAccessible::Name ? e->accessiblePartLabel(index_) : QString();
  }
  void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

  QRect rect() const override {
    if (!isValid()) {
      return {};
    }
    const QRect local = element()->accessiblePartRect(index_);
    return QRect(widget_->mapToGlobal(local.topLeft()), local.size());
  }

  QAccessible::Role role() const override {
    return isValid() ? element()->accessiblePartRole(index_) : QAccessible::NoRole;
  }

  QAccessible::State state() const override {
    QAccessible::State result;
    if (!isValid()) {
      result.invalid = true;
      return result;
    }
    result.selectable = true;
    result.selected = element()->accessiblePartSelected(index_);
    // The chosen part holds the keyboard while its widget does: a reader stays on it.
    result.focusable = widget_->focusPolicy() != Qt::NoFocus;
    result.focused = result.selected && widget_->hasFocus();
    result.disabled = !widget_->isEnabled();
    result.invisible = !widget_->isVisible();
    return result;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString& /*name*/) const override { return {}; }
  void doAction(const QString& name) override {
    TamselAccessible* e = element();
    if (name == pressAction() && isValid() && widget_->isEnabled()) {
      e->accessiblePartPress(index_);
    }
  }

 private:
  TamselAccessible* element() const { return *handle_; }

  QAccessibleInterface* parent_;
  QPointer<QWidget> widget_;
  std::shared_ptr<TamselAccessible*> handle_;
  int index_;
};

// A list item standing for one entry of a control (a list's row). While the entry has no widget (a
// row out of view) it is empty, so a reader counts every entry and finds each at its position; an
// entry whose widget is not a list item itself (a row that is a check box) holds that widget, so a
// reader still counts it among the list's items.
class TamselAccessibleEntry final : public QAccessibleInterface {
 public:
  TamselAccessibleEntry(QAccessibleInterface* parent, std::shared_ptr<TamselAccessible*> handle, int index)
      : parent_(parent), handle_(std::move(handle)), index_(index) {}

  bool isValid() const override {
    const TamselAccessible* e = *handle_;
    return e != nullptr && index_ < e->accessibleEntryCount().value_or(0);
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return parent_->window(); }
  QAccessibleInterface* parent() const override { return parent_; }
  QAccessibleInterface* child(int index) const override {
    QWidget* held = widget();
    return index == 0 && held != nullptr ? QAccessible::queryAccessibleInterface(held) : nullptr;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* held = child(0);
    return held != nullptr && held->rect().contains(x, y) ? held : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    QWidget* held = widget();
    return held != nullptr && held->hasFocus() ? child(0) : nullptr;
  }
  int childCount() const override { return widget() != nullptr ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    QWidget* held = widget();
    return held != nullptr && child != nullptr && child->object() == held ? 0 : -1;
  }
  QString text(QAccessible::Text /*kind*/) const override { return {}; }
  void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
  QRect rect() const override {
    QWidget* held = widget();
    return held != nullptr ? QRect(held->mapToGlobal(QPoint(0, 0)), held->size()) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State result;
    result.invalid = !isValid();
    QWidget* held = widget();
    result.invisible = held == nullptr || !held->isVisible();
    result.offscreen = held == nullptr;
    return result;
  }
  int index() const { return index_; }

 private:
  // The widget showing the entry now, when it stands inside this item.
  QWidget* widget() const;

  QAccessibleInterface* parent_;
  std::shared_ptr<TamselAccessible*> handle_;
  int index_;
};

// Whether a control's entry widget stands inside an item of its own: a kit view that is not a list
// item itself (whose interface, below, names that item as its parent).
bool standsInItem(const QWidget* widget) {
  const auto* element = dynamic_cast<const TamselAccessible*>(widget);
  return element != nullptr && element->accessibleRole() != QAccessible::ListItem;
}

QWidget* TamselAccessibleEntry::widget() const {
  const TamselAccessible* e = *handle_;
  if (e == nullptr || !isValid()) return nullptr;
  QWidget* shown = e->accessibleEntryWidget(index_);
  return shown != nullptr && standsInItem(shown) ? shown : nullptr;
}

class TamselAccessibleWidget final : public QAccessibleWidget {
 public:
  TamselAccessibleWidget(QWidget* widget, TamselAccessible* element)
      : QAccessibleWidget(widget, element->accessibleRole()), handle_(element->handle()) {}

  ~TamselAccessibleWidget() override {
    for (QAccessible::Id id : partIds_) {
      QAccessible::deleteAccessibleInterface(id);
    }
    for (const auto& [index, id] : entryIds_) {
      QAccessible::deleteAccessibleInterface(id);
    }
  }

  TamselAccessibleWidget(const TamselAccessibleWidget&) = delete;
  TamselAccessibleWidget& operator=(const TamselAccessibleWidget&) = delete;

  int childCount() const override {
    const TamselAccessible* e = element();
    if (const auto entries = e != nullptr ? e->accessibleEntryCount() : std::nullopt) {
      return *entries;
    }
    const int parts = e != nullptr ? e->accessiblePartCount() : 0;
    return parts > 0 ? parts : QAccessibleWidget::childCount();
  }

  QAccessibleInterface* child(int index) const override {
    const TamselAccessible* e = element();
    if (const auto entries = e != nullptr ? e->accessibleEntryCount() : std::nullopt) {
      return entry(*e, index, *entries);
    }
    const int parts = e != nullptr ? e->accessiblePartCount() : 0;
    if (parts == 0) {
      return QAccessibleWidget::child(index);
    }
    if (index < 0 || index >= parts) {
      return nullptr;
    }
    // Made once per part and kept in the registry, as assistive technology expects of an
    // interface it has been handed.
    while (static_cast<int>(partIds_.size()) <= index) {
      auto* part = new TamselAccessiblePart(const_cast<TamselAccessibleWidget*>(this), widget(), handle_,
                                            static_cast<int>(partIds_.size()));
      partIds_.push_back(QAccessible::registerAccessibleInterface(part));
    }
    return QAccessible::accessibleInterface(partIds_[static_cast<size_t>(index)]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const TamselAccessible* e = element();
    if (e != nullptr && e->accessibleEntryCount()) {
      if (child == nullptr) {
        return -1;
      }
      if (const auto* empty = dynamic_cast<const TamselAccessibleEntry*>(child)) {
        return empty->parent() == this && empty->isValid() ? empty->index() : -1;
      }
      const auto* shown = qobject_cast<const QWidget*>(child->object());
      return shown != nullptr && !standsInItem(shown) ? e->accessibleEntryIndex(shown) : -1;
    }
    for (size_t i = 0; i < partIds_.size(); ++i) {
      if (QAccessible::accessibleInterface(partIds_[i]) == child) {
        return static_cast<int>(i);
      }
    }
    return QAccessibleWidget::indexOfChild(child);
  }

  // Among entries only those with a widget are on screen: found by the widget under the point,
  // never by asking every entry (a list holds tens of thousands).
  QAccessibleInterface* childAt(int x, int y) const override {
    const TamselAccessible* e = element();
    if (e == nullptr || !e->accessibleEntryCount()) {
      return QAccessibleWidget::childAt(x, y);
    }
    QWidget* under = widget()->childAt(widget()->mapFromGlobal(QPoint(x, y)));
    while (under != nullptr && under->parentWidget() != widget()) {
      under = under->parentWidget();
    }
    return under != nullptr ? itemHolding(under) : nullptr;
  }

  // An entry widget that is not a list item stands inside the item for its entry.
  QAccessibleInterface* parent() const override {
    QWidget* up = widget()->parentWidget();
    if (up != nullptr && element() != nullptr && standsInItem(widget())) {
      if (const auto* holder = dynamic_cast<const TamselAccessibleWidget*>(QAccessible::queryAccessibleInterface(up))) {
        if (QAccessibleInterface* item = holder->itemHolding(widget())) return item;
      }
    }
    return QAccessibleWidget::parent();
  }

  QAccessible::Role role() const override {
    const TamselAccessible* e = element();
    return e != nullptr ? e->accessibleRole() : QAccessibleWidget::role();
  }

  QString text(QAccessible::Text kind) const override {
    const TamselAccessible* e = element();
    if (e != nullptr && kind == QAccessible::Name) {
      const QString own = widget()->accessibleName();
      return own.isEmpty() ? e->accessibleLabel() : own;
    }
    if (e != nullptr && kind == QAccessible::Value) {
      return e->accessibleValue();
    }
    if (e != nullptr && kind == QAccessible::Description) {
      const QString own = QAccessibleWidget::text(kind);
      return own.isEmpty() ? e->accessibleDescription() : own;
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State result = QAccessibleWidget::state();
    const TamselAccessible* e = element();
    if (e == nullptr) {
      return result;
    }
    result.defaultButton = e->accessibleDefault();
    if (const auto checked = e->accessibleChecked()) {
      result.checkable = true;
      result.checked = *checked;
    }
    if (const auto selected = e->accessibleSelected()) {
      result.selectable = true;
      result.selected = *selected;
    }
    return result;
  }

  QStringList actionNames() const override {
    const TamselAccessible* e = element();
    if (e == nullptr || (!e->hasAccessiblePress() && !e->hasAccessibleToggle())) {
      return QAccessibleWidget::actionNames();
    }
    if (e->hasAccessibleToggle()) {
      return e->hasAccessiblePress() ? QStringList{toggleAction(), pressAction()} : QStringList{toggleAction()};
    }
    return {e->accessibleChecked().has_value() ? toggleAction() : pressAction()};
  }

  void doAction(const QString& name) override {
    TamselAccessible* e = element();
    if (e != nullptr && e->hasAccessibleToggle() && name == toggleAction()) {
      e->accessibleToggle();
      return;
    }
    if (e != nullptr && e->hasAccessiblePress() && (name == pressAction() || name == toggleAction())) {
      e->accessiblePress();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

  // The child standing for the entry `widget` shows: the widget's own interface when it is a list
  // item, else the item holding it; nothing when it shows no entry.
  QAccessibleInterface* itemHolding(const QWidget* widget) const {
    const TamselAccessible* e = element();
    const auto count = e != nullptr ? e->accessibleEntryCount() : std::nullopt;
    const int index = count ? e->accessibleEntryIndex(widget) : -1;
    return index >= 0 ? entry(*e, index, *count) : nullptr;
  }

 private:
  TamselAccessible* element() const { return *handle_; }

  // Entry `index`: its widget's interface when that is a list item, else the item that stands for
  // the entry (empty, or holding the widget). An item is made once per entry and kept in the
  // registry, as a reader expects of what it was handed.
  QAccessibleInterface* entry(const TamselAccessible& e, int index, int count) const {
    if (index < 0 || index >= count) {
      return nullptr;
    }
    if (QWidget* shown = e.accessibleEntryWidget(index); shown != nullptr && !standsInItem(shown)) {
      return QAccessible::queryAccessibleInterface(shown);
    }
    const auto found = entryIds_.find(index);
    if (found != entryIds_.end()) {
      return QAccessible::accessibleInterface(found->second);
    }
    auto* empty = new TamselAccessibleEntry(const_cast<TamselAccessibleWidget*>(this), handle_, index);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(empty);
    entryIds_.emplace(index, id);
    return empty;
  }

  std::shared_ptr<TamselAccessible*> handle_;
  mutable std::vector<QAccessible::Id> partIds_;
  mutable std::map<int, QAccessible::Id> entryIds_;
};

QAccessibleInterface* tamselFactory(const QString& /*className*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  auto* element = dynamic_cast<TamselAccessible*>(object);
  if (widget == nullptr || element == nullptr) {
    return nullptr;
  }
  return new TamselAccessibleWidget(widget, element);
}

}  // namespace

TamselAccessible::TamselAccessible() : handle_(std::make_shared<TamselAccessible*>(this)) {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(&tamselFactory); });
}

TamselAccessible::~TamselAccessible() { *handle_ = nullptr; }

namespace {

TamselAccessible::AnnouncementSink& sink() {
  static TamselAccessible::AnnouncementSink installed;
  return installed;
}

// Events go to the platform's bridge only while a screen reader listens.
void announce(QAccessibleEvent& event) {
  if (sink()) {
    sink()(event);
    return;
  }
  if (QAccessible::isActive()) {
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace

void TamselAccessible::setAnnouncementSink(AnnouncementSink sink) { ::pelmora::sink() = std::move(sink); }

void TamselAccessible::announcedShown(QWidget* widget) {
  if (sink()) {
    QAccessibleEvent event(widget, QAccessible::ObjectShow);
    sink()(event);
  }
}

void TamselAccessible::announceNameChange(QWidget* widget) {
  QAccessibleEvent event(widget, QAccessible::NameChanged);
  announce(event);
}

void TamselAccessible::announceTextSelection(QWidget* widget, int start, int end) {
  QAccessibleTextSelectionEvent event(widget, start, end);
  announce(event);
}

void TamselAccessible::announceShown(QWidget* widget) {
  QAccessibleEvent event(widget, QAccessible::ObjectShow);
  announce(event);
}

void TamselAccessible::announceStateChange(QWidget* widget, const QAccessible::State& changed) {
  QAccessibleStateChangeEvent event(widget, changed);
  announce(event);
}

void TamselAccessible::announceCheckedChange(QWidget* widget) {
  QAccessible::State changed;
  changed.checked = true;
  announceStateChange(widget, changed);
}

void TamselAccessible::announcePartFocus(QWidget* widget, int index) {
  if (!widget->hasFocus()) {
    return;
  }
  // As Qt's own tab bar does: the focus event names the part; the bridge sends it as the object
  // that now has the keyboard.
  QAccessibleEvent event(widget, QAccessible::Focus);
  event.setChild(index);
  announce(event);
}

}  // namespace pelmora
