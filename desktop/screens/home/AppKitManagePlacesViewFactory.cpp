/*
 * Creates a new places holder, owned by a shared_ptr, on each create() call.
 */
#include "desktop/screens/home/AppKitManagePlacesViewFactory.h"

#include "desktop/screens/home/ManagePlacesViewHolder.h"

namespace pelmora {

std::shared_ptr<ManagePlacesView> AppKitManagePlacesViewFactory::create() {
  return std::make_shared<ManagePlacesViewHolder>();
}

}  // namespace pelmora
