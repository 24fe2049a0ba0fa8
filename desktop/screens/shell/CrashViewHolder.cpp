/*
 * Creates the crash screen on demand, each button's action made by delegateAction from the holder
 * and a call to the matching delegate method. renderCrash and makeNSView both go through screen(),
 * so whichever runs first builds it; makeNSView also posts didAppear.
 */
#include "desktop/screens/shell/CrashViewHolder.h"

#include "desktop/screens/shell/CrashScreen.h"

namespace pelmora {

CrashScreen* CrashViewHolder::screen() {
  return screen_.get([this] {
    auto self = shared_from_this();
    return new CrashScreen(delegateAction(self, [](CrashViewDelegate& d) { d.didTapImOk(); }),
                           delegateAction(self, [](CrashViewDelegate& d) { d.didTapCrashButOk(); }),
                           delegateAction(self, [](CrashViewDelegate& d) { d.didTapNeedHelp(); }),
                           delegateAction(self, [](CrashViewDelegate& d) { d.didTapImSafe(); }));
  });
}

QWidget* CrashViewHolder::makeNSView() {
  postDidAppear(shared_from_this());
  return screen();
}

void CrashViewHolder::renderCrash(const CrashViewModel& viewModel) { screen()->render(viewModel); }

}  // namespace pelmora
