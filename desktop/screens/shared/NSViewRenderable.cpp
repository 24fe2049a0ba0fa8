/*
 * Casts the child to NSViewRenderable and asks it for its widget, else returns null.
 */
#include "desktop/screens/shared/NSViewRenderable.h"

namespace pelmora {

QWidget* viewOf(const std::shared_ptr<ViewControllable>& child) {
  auto* renderable = dynamic_cast<NSViewRenderable*>(child.get());
  return renderable ? renderable->makeNSView() : nullptr;
}

}  // namespace pelmora
