/*
 * Turns each of the view's four taps into the matching call on the presentable listener, which the
 * builder sets to the interactor.
 */
#include "features/household/crash/CrashPresenter.h"

namespace pelmora {

void CrashPresenter::didTapImOk() { forward(&CrashPresentableListener::imOk); }

void CrashPresenter::didTapCrashButOk() { forward(&CrashPresentableListener::crashButOk); }

void CrashPresenter::didTapNeedHelp() { forward(&CrashPresentableListener::needHelp); }

void CrashPresenter::didTapImSafe() { forward(&CrashPresentableListener::imSafe); }

}  // namespace pelmora
