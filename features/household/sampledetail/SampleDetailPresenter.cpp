/*
 * Renders the fixed page content, and forwards the view's back tap to the interactor as back.
 */
#include "features/household/sampledetail/SampleDetailPresenter.h"

namespace pelmora {

void SampleDetailPresenter::presentDetail() {
  SampleDetailViewModel next = viewModel_;
  next.body = SampleDetailViewModel::kBody;
  viewModel_ = next;
  view()->renderSampleDetail(viewModel_);
}

void SampleDetailPresenter::didTapBack() { forward(&SampleDetailPresentableListener::back); }

}  // namespace pelmora
