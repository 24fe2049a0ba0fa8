#include "features/household/sampledetail/SampleDetailInteractor.h"

namespace pelmora {

void SampleDetailInteractor::didBecomeActive() { presenter()->presentDetail(); }

void SampleDetailInteractor::back() {
  if (auto parent = listener()) parent->didRequestClose(*this);
}

}  // namespace pelmora
