#pragma once

#include <QPointer>
#include <QWidget>

namespace pelmora {

// Takes a placed widget out of its container without destroying it: its holder still owns it.
// Safe inside the widget's own event handlers.
void removeFromSuperview(QWidget* view);

// Hides the widget at once and destroys it later, so a widget may go away from inside its own
// click handler. One in a window leaves its place for a hidden corner of the window and goes a
// moment later (a screen reader may still ask about the control in it that last had the keyboard);
// one in none goes once control is back in the event loop.
void releaseLater(QWidget* view);
// Whether releaseLater was called on the widget: it is on its way out and is never shown again.
bool isReleased(const QWidget* view);

// Puts `view` into `container`, filling it, and shows it.
void mountFilling(QWidget* view, QWidget* container);

// A widget a view holder made and owns. Made on first use; released (later, see releaseLater) with
// the holder. Should a parent destroy it first, the next get() makes a new one.
template <class View>
class OwnedView {
 public:
  OwnedView() = default;
  ~OwnedView() { releaseLater(view_.data()); }
  OwnedView(const OwnedView&) = delete;
  OwnedView& operator=(const OwnedView&) = delete;

  // Only where View is a complete type.
  template <class Make>
  View* get(Make&& make) {
    if (!view_) view_ = static_cast<QWidget*>(make());
    return static_cast<View*>(view_.data());
  }
  View* peek() const { return static_cast<View*>(view_.data()); }

 private:
  QPointer<QWidget> view_;
};

}  // namespace pelmora
