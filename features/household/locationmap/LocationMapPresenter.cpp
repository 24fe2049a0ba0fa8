/*
 * Copies each delivered household's members, places and alerts into the kept view model and
 * renders it.
 */
#include "features/household/locationmap/LocationMapPresenter.h"

namespace pelmora {

void LocationMapPresenter::presentHousehold(const Household& household) {
  viewModel_.members = household.members;
  viewModel_.places = household.places;
  viewModel_.alerts = household.alerts;
  view()->renderLocationMap(viewModel_);
}

}  // namespace pelmora
