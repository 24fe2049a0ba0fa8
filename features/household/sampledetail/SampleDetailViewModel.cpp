/*
 * Defines the body text that SampleDetailPresenter::presentDetail copies into the view model.
 */
#include "features/household/sampledetail/SampleDetailContracts.h"

namespace pelmora {

const char* const SampleDetailViewModel::kBody =
    "This screen was pushed as a child RIB of Home, through the router. The glossy blue toolbar and flat "
    "Tamsel-style buttons above are the fully-custom chrome \u2014 no iOS glass.";

}  // namespace pelmora
