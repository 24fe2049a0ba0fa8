#include "features/household/sampledetail/SampleDetailContracts.h"

#include "services/api/RecordText.h"

namespace pelmora {

const char* const SampleDetailViewModel::kBody =
    "This screen was pushed as a child RIB of Home, through the router. The glossy blue toolbar and flat "
    "Tamsel-style buttons above are the fully-custom chrome \u2014 no iOS glass.";

std::string SampleDetailViewModel::toString() const {
  return "SampleDetailViewModel(title=" + title + ", body=" + body + ")";
}

}  // namespace pelmora

std::size_t std::hash<pelmora::SampleDetailViewModel>::operator()(
    const pelmora::SampleDetailViewModel& viewModel) const {
  return pelmora::record_text::hashOf(viewModel.title, viewModel.body);
}
