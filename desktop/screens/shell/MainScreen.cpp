#include "desktop/screens/shell/MainScreen.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/shared/FilledView.h"
#include "desktop/screens/shared/FocusReturn.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/screens/shell/SideMenuScreen.h"
#include "desktop/screens/shell/SideMenuTab.h"

#include <QApplication>
#include <QBoxLayout>

namespace pelmora {
namespace {

// Around the household line, inside the content column.
constexpr int kNoticeInset = 16;

// The household line reads as a banner but is no announcement of its own: shown again as a page
// over the window closes, it would be spoken again. The root speaks it once, as the shell shows.
class HouseholdNotice final : public TamselBanner {
 public:
  explicit HouseholdNotice(const QString& text) : TamselBanner(Status::info, text) {}
  QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

 protected:
  void showEvent(QShowEvent* event) override { QWidget::showEvent(event); }
};

void replaceIn(QPointer<QWidget>& slot, QWidget* view, QWidget* container) {
  if (slot != view) removeFromSuperview(slot.data());
  slot = view;
  mountFilling(view, container);
}

}  // namespace

MainScreen::MainScreen(QWidget* parent)
    : QWidget(parent),
      sidebar_(new QWidget(this)),
      column_(new FilledView(Tamsel::panel(), this)),
      content_(new FilledView(Tamsel::panel(), column_)) {
  setObjectName("main");
  sidebar_->setObjectName("main.sidebar");
  content_->setObjectName("main.content");
  sidebar_->setFixedWidth(kSidebarWidth);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(sidebar_);
  row->addWidget(column_, 1);
  auto* column = new QVBoxLayout(column_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(content_, 1);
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

void MainScreen::showNotice(const QString& text) {
  if (notice_) releaseLater(notice_->parentWidget());
  auto* banner = new HouseholdNotice(text);
  banner->setObjectName("main.notice");
  auto* dismiss = new TamselButton("Dismiss", TamselButtonVariant::secondary, TamselSize::small, false,
                                   [this] { dismissNotice(); });
  dismiss->setObjectName("main.notice.dismiss");
  if (auto* line = qobject_cast<QBoxLayout*>(banner->layout())) line->addWidget(dismiss, 0, Qt::AlignVCenter);
  // In a frame of the content's colour, so that the line keeps its inset from the column's edges.
  auto* frame = new QWidget;
  auto* inset = new QVBoxLayout(frame);
  inset->setContentsMargins(kNoticeInset, kNoticeInset, kNoticeInset, 0);
  inset->addWidget(banner);
  static_cast<QVBoxLayout*>(column_->layout())->insertWidget(0, frame);
  notice_ = banner;
}

void MainScreen::dismissNotice() {
  if (notice_ == nullptr) return;
  const bool hadKeyboard = notice_->isAncestorOf(QApplication::focusWidget());
  releaseLater(notice_->parentWidget());
  notice_.clear();
  if (hadKeyboard) focusEntry();
}

void MainScreen::chooseTab(std::size_t position) const {
  // A copy: choosing a tab may take this screen down (a household changed meanwhile).
  const auto choose = onChooseTab_;
  if (choose) choose(position);
}

void MainScreen::focusEntry() {
  if (overlay_ && overlay_->isVisible()) {
    const std::vector<QWidget*> stops = TamselFocus::tabStops(overlay_.data());
    if (!stops.empty()) stops.front()->setFocus(Qt::OtherFocusReason);
    return;
  }
  auto* menu = qobject_cast<SideMenuScreen*>(sidebarChild_.data());
  SideMenuTab* tab = menu != nullptr && menu->isVisible() ? menu->entryTab() : nullptr;
  if (tab == nullptr) {
    // No menu yet: the screen holds the keyboard until it comes, so the next Tab starts there.
    setFocus(Qt::OtherFocusReason);
    return;
  }
  tab->setFocusPolicy(Qt::TabFocus);
  tab->setFocus(Qt::OtherFocusReason);
}

void MainScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window coming back from being minimised shows the screen too, while no control has the
  // keyboard yet: the window gives it back to its own control as it becomes active.
  if (event->spontaneous()) return;
  // A page or question closing sends the keyboard back itself.
  if (focusIsNowhere(QApplication::focusWidget()) && !FocusReturn::hasPending()) focusEntry();
}

bool MainScreen::focusNextPrevChild(bool next) {
  QWidget* focused = QApplication::focusWidget();
  // The control with the keyboard is being hidden (its content replaced, a row removed).
  if (focused != nullptr && !focused->isVisible() && isAncestorOf(focused) && isVisible() &&
      !FocusReturn::hasPending()) {
    focusEntry();
    return true;
  }
  QWidget* scope = overlay_ && overlay_->isVisible() ? overlay_.data() : this;
  return TamselFocus::moveInReadingOrder(scope, next) || QWidget::focusNextPrevChild(next);
}

}  // namespace pelmora
