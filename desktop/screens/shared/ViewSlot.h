#pragma once

#include "desktop/kit/TamselRelease.h"

#include <QPointer>
#include <QWidget>

namespace pelmora {

// Puts `view` into `container`, filling it, and shows it.
void mountFilling(QWidget* view, QWidget* container);

// A widget a view holder made and owns. Made on first use; released (see releaseLater) with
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
