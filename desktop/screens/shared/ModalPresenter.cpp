#include "desktop/screens/shared/ModalPresenter.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/screens/shared/ViewSlot.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>

#include <optional>

namespace pelmora {

ModalPresenter::~ModalPresenter() { dismiss(); }

QWidget* windowContentOf(QWidget* host) {
  if (host == nullptr) return nullptr;
  QWidget* window = host->window();
  if (window == host) return host;
  if (auto* main = qobject_cast<QMainWindow*>(window)) {
    return main->centralWidget() != nullptr ? main->centralWidget() : host;
  }
  return window;
}

void focusFirstControl(QWidget* page) {
  if (page == nullptr) return;
  auto* screen = qobject_cast<TamselNavScreen*>(page);
  QWidget* content = screen != nullptr && screen->content() != nullptr ? screen->content() : page;
  if (content->focusProxy() != nullptr) {
    content->setFocus(Qt::OtherFocusReason);
    return;
  }
  std::vector<QWidget*> stops = TamselFocus::tabStops(content);
  if ((content->focusPolicy() & Qt::TabFocus) != 0) stops.insert(stops.begin(), content);
  for (QWidget* stop : stops) {
    if (qobject_cast<QLineEdit*>(stop) != nullptr) {
      stop->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  if (!stops.empty()) {
    stops.front()->setFocus(Qt::OtherFocusReason);
    return;
  }
  const std::vector<QWidget*> bar = TamselFocus::tabStops(page);
  if (!bar.empty()) bar.front()->setFocus(Qt::OtherFocusReason);
}

void ModalPresenter::present(QWidget* content, const QString& title, const QString& backTitle,
                             std::function<void()> onBack, QWidget* trailing) {
  QWidget* target = windowContentOf(host_.data());
  if (target == nullptr) {
    // Nothing to show it in: the page's parts are not used.
    if (trailing != nullptr && trailing->parentWidget() == nullptr) releaseLater(trailing);
    return;
  }
  // A page that replaces another hands back what the first one took the keyboard from.
  QWidget* before = QApplication::focusWidget();
  if (overlay_ == nullptr || !overlay_->isAncestorOf(before)) focusBefore_ = before;
  hidePage();
  auto* page = new TamselNavScreen(title, std::optional<QString>(backTitle), std::move(onBack), trailing, content);
  page->setParent(target);
  pinEdges(page, target, 0);
  page->show();
  page->raise();
  overlay_ = page;
  focusFirstControl(page);
}

void ModalPresenter::dismiss() {
  const bool shown = overlay_ != nullptr;
  hidePage();
  if (shown && focusBefore_ && focusBefore_->isVisible() && focusBefore_->isEnabled()) {
    focusBefore_->setFocus(Qt::OtherFocusReason);
  }
  focusBefore_.clear();
}

void ModalPresenter::hidePage() {
  // The page may be going away from inside its own back button's click.
  releaseLater(overlay_.data());
  overlay_.clear();
}

}  // namespace pelmora
