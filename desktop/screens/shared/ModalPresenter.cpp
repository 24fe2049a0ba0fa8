#include "desktop/screens/shared/ModalPresenter.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/screens/shared/ViewSlot.h"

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
  for (auto* field : page->findChildren<QLineEdit*>()) {
    if (field->isVisibleTo(page) && field->isEnabled()) {
      field->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  for (auto* control : page->findChildren<QWidget*>()) {
    if ((control->focusPolicy() & Qt::TabFocus) != 0 && control->isVisibleTo(page) && control->isEnabled()) {
      control->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void ModalPresenter::present(QWidget* content, const QString& title, const QString& backTitle,
                             std::function<void()> onBack, QWidget* trailing) {
  QWidget* target = windowContentOf(host_.data());
  if (target == nullptr) {
    // Nothing to show it in: the page's parts are not used.
    if (trailing != nullptr && trailing->parentWidget() == nullptr) releaseLater(trailing);
    return;
  }
  dismiss();
  auto* page = new TamselNavScreen(title, std::optional<QString>(backTitle), std::move(onBack), trailing, content);
  page->setParent(target);
  pinEdges(page, target, 0);
  page->show();
  page->raise();
  overlay_ = page;
  focusFirstControl(page);
}

void ModalPresenter::dismiss() {
  // The page may be going away from inside its own back button's click.
  releaseLater(overlay_.data());
  overlay_.clear();
}

}  // namespace pelmora
