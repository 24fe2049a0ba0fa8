#pragma once

#include "ribs/ViewControllable.h"

#include <memory>

class QWidget;

namespace pelmora {

// How the desktop gets the widget out of a view holder the core hands around as a view-controllable
// object. Every view holder adopts it. The holder owns the widget: whoever places it only borrows it,
// and a widget that is destroyed with its parent is made again on the next call.
class NSViewRenderable {
 public:
  virtual ~NSViewRenderable() = default;
  virtual QWidget* makeNSView() = 0;
};

// The child's widget, or nothing when the child is empty or cannot give one.
QWidget* viewOf(const std::shared_ptr<ViewControllable>& child);

}  // namespace pelmora
