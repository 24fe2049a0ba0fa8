/*
 * Pins a widget to another's edges in one of two ways. If the other widget is the parent and has
 * no layout or a PinLayout, a PinLayout stretches each child over the parent inset by its own
 * margin and reports their combined sizes upward. Otherwise an OverlayFollower watches the other
 * widget's events and moves and raises the view by hand. The follower is a child of the view, so
 * it goes when the view is deleted.
 */
#include "desktop/kit/PinEdges.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace pelmora {

namespace {

// Every item fills the parent's rectangle inset by its own margin.
class PinLayout final : public QLayout {
 public:
  explicit PinLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
  // The layout owns its item wrappers, not the widgets they wrap.
  ~PinLayout() override {
    for (const Entry& entry : entries_) {
      delete entry.item;
    }
  }

  // addChildWidget reparents the widget to the layout's parent if needed before the wrapper is
  // stored.
  void addPinned(QWidget* widget, int inset) {
    addChildWidget(widget);
    entries_.push_back({new QWidgetItem(widget), inset});
    invalidate();
  }

  // Items arriving through Qt's generic path get no inset.
  void addItem(QLayoutItem* item) override { entries_.push_back({item, 0}); }
  int count() const override { return static_cast<int>(entries_.size()); }
  QLayoutItem* itemAt(int index) const override {
    return index >= 0 && index < count() ? entries_[static_cast<size_t>(index)].item : nullptr;
  }
  QLayoutItem* takeAt(int index) override {
    if (index < 0 || index >= count()) {
      return nullptr;
    }
    QLayoutItem* item = entries_[static_cast<size_t>(index)].item;
    // Ownership of the returned item passes to the caller.
    entries_.erase(entries_.begin() + index);
    return item;
  }

  // Both hints are the largest item size plus twice that item's inset, so the parent is large
  // enough for every pinned child.
  QSize sizeHint() const override {
    return combined([](QLayoutItem* i) { return i->sizeHint(); });
  }
  QSize minimumSize() const override {
    return combined([](QLayoutItem* i) { return i->minimumSize(); });
  }
  Qt::Orientations expandingDirections() const override {
    Qt::Orientations result;
    for (const Entry& entry : entries_) {
      result |= entry.item->expandingDirections();
    }
    return result;
  }
  // True when any child trades height for width; heightForWidth then answers for all of them.
  bool hasHeightForWidth() const override {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.item->hasHeightForWidth(); });
  }
  // Each child sees the width left after its insets. For example, width 100 with inset 8 asks the
  // child for 84, and a 40 answer becomes 56. The tallest result wins.
  int heightForWidth(int width) const override {
    int height = 0;
    for (const Entry& entry : entries_) {
      const int inner = std::max(0, width - 2 * entry.inset);
      const int h =
          entry.item->hasHeightForWidth() ? entry.item->heightForWidth(inner) : entry.item->sizeHint().height();
      height = std::max(height, h + 2 * entry.inset);
    }
    return height;
  }
  // Every item gets the whole rectangle shrunk by its inset on all four sides; later items stack
  // above earlier ones.
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    for (const Entry& entry : entries_) {
      const int i = entry.inset;
      entry.item->setGeometry(rect.adjusted(i, i, -i, -i));
    }
  }

 private:
  // The item pinned and the margin it keeps on every side.
  struct Entry {
    QLayoutItem* item;
    int inset;
  };

  // Hidden items are skipped, so they add no size. With no visible items the result stays 0×0.
  template <typename Fn>
  QSize combined(Fn sizeOf) const {
    QSize result(0, 0);
    for (const Entry& entry : entries_) {
      if (entry.item->isEmpty()) {
        continue;
      }
      result = result.expandedTo(sizeOf(entry.item) + QSize(2 * entry.inset, 2 * entry.inset));
    }
    return result;
  }

  std::vector<Entry> entries_;
};

// Follows the host's geometry; lives as a child of the pinned view so both go together.
class OverlayFollower final : public QObject {
 public:
  // Parented to the view, so the filter dies with it. follow runs at once so the view starts in
  // place.
  OverlayFollower(QWidget* view, QWidget* host, int inset) : QObject(view), view_(view), host_(host), inset_(inset) {
    host->installEventFilter(this);
    follow();
  }

  // Returns false so the host still receives every event it is shown.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == host_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::ChildAdded)) {
      follow();
    }
    return false;
  }

 private:
  // QPointer members turn null when either widget is destroyed, which stops the follow.
  void follow() {
    if (!host_ || !view_) {
      return;
    }
    QRect target = host_->rect();
    QWidget* frame = view_->parentWidget();
    // When the view's parent is not the host, it is a sibling. The host's origin is then mapped
    // through global coordinates into the parent's space.
    if (frame != nullptr && frame != host_.data()) {
      target.moveTopLeft(frame->mapFromGlobal(host_->mapToGlobal(QPoint(0, 0))));
    }
    view_->setGeometry(target.adjusted(inset_, inset_, -inset_, -inset_));
    // Raising after each move keeps the view above siblings created or raised since.
    view_->raise();
  }

  QPointer<QWidget> view_;
  QPointer<QWidget> host_;
  int inset_;
};

}  // namespace

// Null arguments do nothing.
void pinOver(QWidget* view, QWidget* host, int inset) {
  if (view == nullptr || host == nullptr) {
    return;
  }
  // The follower is owned by the view, so this pointer is deliberately not kept.
  new OverlayFollower(view, host, inset);
  view->show();
}

void pinEdges(QWidget* view, QWidget* other, int inset) {
  if (view == nullptr || other == nullptr) {
    return;
  }
  // A layout is used only when the view is a direct child of the other widget.
  if (view->parentWidget() == other) {
    QLayout* existing = other->layout();
    if (existing == nullptr) {
      existing = new PinLayout(other);
    }
    // Another kind of layout already on the parent fails this cast, and the view falls through to
    // floating.
    if (auto* pin = dynamic_cast<PinLayout*>(existing)) {
      pin->addPinned(view, inset);
      return;
    }
  }
  pinOver(view, other, inset);
}

}  // namespace pelmora
