#include "desktop/screens/shell/RootViewHolder.h"

#include "desktop/kit/FlippedView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/screens/shared/ViewSlot.h"

#include <QPalette>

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

void RootViewHolder::showLanding(std::shared_ptr<LandingViewControllable> child) { mount(child); }

void RootViewHolder::showMain(std::shared_ptr<MainViewControllable> child) { mount(child); }

void RootViewHolder::removeLanding() { removeCurrent(); }

void RootViewHolder::removeMain() { removeCurrent(); }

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
