#pragma once

#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"

#include <QWidget>

namespace pelmora {

// The widget half of a view holder whose screen is still to come: an empty panel, so the unit runs
// and its slot shows a plain surface. Holders of that kind ignore what they are given to draw.
class PendingScreen {
 public:
  explicit PendingScreen(const char* name) : name_(name) {}
  QWidget* view();

 private:
  const char* name_;
  OwnedView<QWidget> view_;
};

}  // namespace pelmora
