#include "features/household/crash/CrashPresenter.h"

namespace pelmora {

void CrashPresenter::didTapImOk() {
  if (auto listener = this->listener()) listener->imOk();
}

void CrashPresenter::didTapCrashButOk() {
  if (auto listener = this->listener()) listener->crashButOk();
}

void CrashPresenter::didTapNeedHelp() {
  if (auto listener = this->listener()) listener->needHelp();
}

void CrashPresenter::didTapImSafe() {
  if (auto listener = this->listener()) listener->imSafe();
}

}  // namespace pelmora
