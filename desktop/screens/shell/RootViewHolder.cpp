#include "desktop/screens/shell/RootViewHolder.h"

#include "desktop/kit/FlippedView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/shared/ViewSlot.h"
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
}

RootViewHolder::~RootViewHolder() { releaseLater(container_.data()); }

void RootViewHolder::renderRoot(const RootViewModel& /*viewModel*/) {}

void RootViewHolder::showLanding(std::shared_ptr<LandingViewControllable> child) {
  mainRemoved_ = false;
  mount(child);
}

void RootViewHolder::showMain(std::shared_ptr<MainViewControllable> child) {
  // Only a household change puts a fresh shell where the last one was.
  const bool householdChanged = mainRemoved_;
  mainRemoved_ = false;
  mount(child);
  if (householdChanged) tellHouseholdChanged();
}

void RootViewHolder::removeLanding() { removeCurrent(); }

void RootViewHolder::removeMain() {
  removeCurrent();
  mainRemoved_ = true;
}

void RootViewHolder::tellHouseholdChanged() {
  // Once the new shell has its side menu.
  QPointer<QWidget> shown = current_;
  QTimer::singleShot(0, container_.data(), [shown] {
    auto* main = qobject_cast<MainScreen*>(shown.data());
    if (main == nullptr) return;
    main->focusEntry();
    TamselLabel::speak(main, QString::fromUtf8(kHouseholdChanged));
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
