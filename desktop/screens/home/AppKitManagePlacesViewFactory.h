#pragma once

#include "features/household/places/ManagePlacesContracts.h"

namespace pelmora {

// The places page's factory: a new holder per create().
class AppKitManagePlacesViewFactory final : public ManagePlacesViewFactory {
 public:
  std::shared_ptr<ManagePlacesView> create() override;
};

}  // namespace pelmora
