/*
 * Renders the page on activation, and turns back into a close request naming this interactor.
 */
#include "features/household/sampledetail/SampleDetailInteractor.h"

namespace pelmora {

void SampleDetailInteractor::didBecomeActive() { presenter()->presentDetail(); }

void SampleDetailInteractor::back() { forward(&SampleDetailListener::didRequestClose, *this); }

}  // namespace pelmora
