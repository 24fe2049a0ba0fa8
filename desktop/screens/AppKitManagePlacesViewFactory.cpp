/*
 * create makes a new ManagePlacesViewHolder each call, handed out as a shared ManagePlacesView.
 */
#include "desktop/screens/AppKitManagePlacesViewFactory.h"

#include "desktop/screens/ManagePlacesViewHolder.h"

namespace pelmora {

std::shared_ptr<ManagePlacesView> AppKitManagePlacesViewFactory::create() {
  return std::make_shared<ManagePlacesViewHolder>();
}

}  // namespace pelmora
