/*
 * Builds an empty panel of the panel colour, named with the holder's name, through the view slot.
 */
#include "desktop/screens/shell/PendingScreen.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/screens/shared/FilledView.h"

namespace pelmora {

QWidget* PendingScreen::view() {
  return view_.get([this] {
    auto* panel = new FilledView(Tamsel::panel());
    panel->setObjectName(name_);
    return panel;
  });
}

}  // namespace pelmora
