#include "desktop/screens/shell/MainScreen.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/screens/shared/FilledView.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/kit/TamselFocus.h"

#include <QApplication>
#include <QHBoxLayout>

namespace pelmora {
namespace {

void replaceIn(QPointer<QWidget>& slot, QWidget* view, QWidget* container) {
  if (slot != view) removeFromSuperview(slot.data());
  slot = view;
  mountFilling(view, container);
}

}  // namespace

MainScreen::MainScreen(QWidget* parent)
    : QWidget(parent), sidebar_(new QWidget(this)), content_(new FilledView(Tamsel::panel(), this)) {
  setObjectName("main");
  sidebar_->setObjectName("main.sidebar");
  content_->setObjectName("main.content");
  sidebar_->setFixedWidth(kSidebarWidth);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(sidebar_);
  row->addWidget(content_, 1);
}

void MainScreen::showSidebar(QWidget* view) { replaceIn(sidebarChild_, view, sidebar_); }

void MainScreen::showContent(QWidget* view) { replaceIn(contentChild_, view, content_); }

void MainScreen::clearContent() {
  removeFromSuperview(contentChild_.data());
  contentChild_.clear();
}

void MainScreen::showOverlay(QWidget* view) {
  if (overlay_ != view) removeFromSuperview(overlay_.data());
  overlay_ = view;
  if (view == nullptr) return;
  // Over both containers: it floats above them and follows the screen's rectangle.
  view->setParent(this);
  pinEdges(view, this, 0);
  view->show();
  view->raise();
}

void MainScreen::hideOverlay() {
  removeFromSuperview(overlay_.data());
  overlay_.clear();
}

void MainScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr || !focused->isVisible()) setFocus(Qt::OtherFocusReason);
}

bool MainScreen::focusNextPrevChild(bool next) {
  QWidget* scope = overlay_ && overlay_->isVisible() ? overlay_.data() : this;
  return TamselFocus::moveInReadingOrder(scope, next) || QWidget::focusNextPrevChild(next);
}

}  // namespace pelmora
