#include "desktop/screens/shell/RootViewHolder.h"

#include "desktop/kit/FlippedView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/screens/home/JoinFamilyViewHolder.h"
#include "desktop/screens/shell/MainScreen.h"

#include <QPalette>
#include <QTimer>

namespace pelmora {

RootViewHolder::RootViewHolder() : container_(new FlippedView()) {
  container_->setObjectName("root");
  container_->setAutoFillBackground(true);
  QPalette palette = container_->palette();
  palette.setColor(QPalette::Window, Tamsel::panel());
  container_->setPalette(palette);
  joinPage_.setHost(container_.data());
}

RootViewHolder::~RootViewHolder() { releaseLater(container_.data()); }

void RootViewHolder::renderRoot(const RootViewModel& /*viewModel*/) {}

void RootViewHolder::showLanding(std::shared_ptr<LandingViewControllable> child) {
  mainRemoved_ = false;
  joinRemoved_ = false;
  mount(child);
}

void RootViewHolder::showMain(std::shared_ptr<MainViewControllable> child) {
  // Only a household change puts a fresh shell where the last one was.
  const bool householdChanged = mainRemoved_;
  const bool afterJoinPage = joinRemoved_;
  mainRemoved_ = false;
  joinRemoved_ = false;
  mount(child);
  if (householdChanged) {
    tellHouseholdChanged();
  } else if (afterJoinPage) {
    focusShellEntry(QString());
  }
}

void RootViewHolder::showJoin(std::shared_ptr<JoinFamilyViewControllable> child) {
  auto join = childHolder<JoinFamilyViewHolder>(child);
  if (join) JoinFamilyViewHolder::present(join, joinPage_, "Not now");
}

void RootViewHolder::removeJoin() {
  if (joinPage_.page() == nullptr) return;
  joinPage_.dismiss();
  joinRemoved_ = true;
}

void RootViewHolder::removeLanding() { removeCurrent(); }

void RootViewHolder::removeMain() {
  removeCurrent();
  mainRemoved_ = true;
}

void RootViewHolder::tellHouseholdChanged() { focusShellEntry(QString::fromUtf8(kHouseholdChanged)); }

void RootViewHolder::focusShellEntry(const QString& spoken) {
  // Once the new shell has its side menu.
  QPointer<QWidget> shown = current_;
  QTimer::singleShot(0, container_.data(), [shown, spoken] {
    auto* main = qobject_cast<MainScreen*>(shown.data());
    if (main == nullptr) return;
    main->focusEntry();
    if (spoken.isEmpty()) return;
    // A shell that says on a line of its own why it was built anew is spoken in those words. Said
    // from the window, which no page covers: said from the shell, a page opened over it and closed
    // again would show the words anew, and a reader would speak them twice.
    TamselLabel::speak(main->window(), main->notice() != nullptr ? main->notice()->textView()->text() : spoken);
  });
}

QWidget* RootViewHolder::makeNSView() { return container_.data(); }

void RootViewHolder::mount(const std::shared_ptr<ViewControllable>& child) {
  QWidget* view = viewOf(child);
  if (view == nullptr || container_ == nullptr) return;
  if (view != current_) removeCurrent();
  mountFilling(view, container_.data());
  current_ = view;
}

void RootViewHolder::removeCurrent() {
  removeFromSuperview(current_.data());
  current_.clear();
}

}  // namespace pelmora
