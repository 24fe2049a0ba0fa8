#include "desktop/screens/shared/ModalPresenter.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/shared/ViewSlot.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>

#include <memory>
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

bool focusFirstControl(QWidget* page) {
  if (page == nullptr) return false;
  auto* screen = qobject_cast<TamselNavScreen*>(page);
  QWidget* content = screen != nullptr && screen->content() != nullptr ? screen->content() : page;
  if (content->focusProxy() != nullptr) {
    content->setFocus(Qt::OtherFocusReason);
    return true;
  }
  std::vector<QWidget*> stops = TamselFocus::tabStops(content);
  if ((content->focusPolicy() & Qt::TabFocus) != 0) stops.insert(stops.begin(), content);
  for (QWidget* stop : stops) {
    if (qobject_cast<QLineEdit*>(stop) != nullptr) {
      stop->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  if (!stops.empty()) {
    stops.front()->setFocus(Qt::OtherFocusReason);
    return true;
  }
  const std::vector<QWidget*> bar = TamselFocus::tabStops(page);
  if (!bar.empty()) bar.front()->setFocus(Qt::OtherFocusReason);
  return false;
}

namespace {

// A page whose content comes a moment after it opens (read from the service) opens on its bar; the
// keyboard goes on to the content's first control as soon as the content shows one, unless the
// user acted meanwhile (a key, a click) or something else took the keyboard.
class ContentFocusWatch final : public QObject {
 public:
  explicit ContentFocusWatch(TamselNavScreen* page) : QObject(page), page_(page), placed_(QApplication::focusWidget()) {
    qApp->installEventFilter(this);
  }
  ~ContentFocusWatch() override {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  }
  ContentFocusWatch(const ContentFocusWatch&) = delete;
  ContentFocusWatch& operator=(const ContentFocusWatch&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
        stop();
        break;
      case QEvent::Show:
        if (!scheduled_ && watched->isWidgetType() && page_->content() != nullptr &&
            page_->content()->isAncestorOf(static_cast<QWidget*>(watched))) {
          // Once the render that showed it is done.
          scheduled_ = true;
          QTimer::singleShot(0, this, [this] { check(); });
        }
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void check() {
    scheduled_ = false;
    // A closed page may stay a moment, hidden (see releaseLater): it takes the keyboard no more.
    if (QApplication::focusWidget() != placed_ || page_->isHidden()) {
      stop();
      return;
    }
    if (focusFirstControl(page_)) stop();
  }

  void stop() {
    qApp->removeEventFilter(this);
    deleteLater();
  }

  TamselNavScreen* page_;
  QPointer<QWidget> placed_;
  bool scheduled_ = false;
};

}  // namespace

void ModalPresenter::present(QWidget* content, const QString& title, const QString& backTitle,
                             std::function<void()> onBack, QWidget* trailing) {
  QWidget* target = windowContentOf(host_.data());
  if (target == nullptr) {
    // Nothing to show it in: the page's parts are not used.
    if (trailing != nullptr && trailing->parentWidget() == nullptr) releaseLater(trailing);
    return;
  }
  // A page that replaces another hands back what the first one took the keyboard from.
  if (overlay_ == nullptr || !overlay_->isAncestorOf(QApplication::focusWidget())) opener_ = FocusReturn::mark();
  FocusReturn::cancelPending();
  hidePage();
  auto* page = new TamselNavScreen(title, std::optional<QString>(backTitle), std::move(onBack), trailing, content);
  page->setParent(target);
  pinEdges(page, target, 0);
  page->show();
  page->raise();
  overlay_ = page;
  if (!focusFirstControl(page)) new ContentFocusWatch(page);
  coverSiblingsOf(page);
}

void ModalPresenter::dismiss() {
  if (overlay_ == nullptr) {
    opener_ = {};
    return;
  }
  // The return is claimed before the page goes, so what the page uncovers leaves the keyboard to
  // it, and begun again once that is shown, so the keyboard moves once: to where the page was
  // opened from.
  FocusReturn::giveBack(opener_);
  hidePage();
  FocusReturn::giveBack(opener_);
  opener_ = {};
}

void ModalPresenter::hidePage() {
  // The page may be going away from inside its own back button's click.
  releaseLater(overlay_.data());
  overlay_.clear();
  uncover();
}

namespace {

// Shown again, a covered view is laid out anew over the next turns, and a scroll area's range
// shrinks for a moment, taking it to the top: its place is put back once the range holds it again.
// A scroll by the user before that ends the wait.
void keepPlace(QScrollBar* bar, int value) {
  if (bar->maximum() >= value) {
    bar->setValue(value);
    return;
  }
  auto waits = std::make_shared<std::vector<QMetaObject::Connection>>();
  auto stop = [waits] {
    for (const QMetaObject::Connection& wait : *waits) QObject::disconnect(wait);
  };
  waits->push_back(QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar, value, stop](int, int maximum) {
    if (maximum < value) return;
    stop();
    bar->setValue(value);
  }));
  waits->push_back(QObject::connect(bar, &QScrollBar::actionTriggered, bar, [stop](int) { stop(); }));
}

}  // namespace

void ModalPresenter::coverSiblingsOf(QWidget* page) {
  coveredIn_ = page->parentWidget();
  for (QObject* child : coveredIn_->children()) {
    auto* sibling = qobject_cast<QWidget*>(child);
    if (sibling == nullptr || sibling == page || sibling->isWindow() || !sibling->isVisible()) continue;
    for (auto* area : sibling->findChildren<QAbstractScrollArea*>()) {
      for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        if (bar->value() != 0) scrolled_.push_back({bar, bar->value()});
      }
    }
    sibling->hide();
    covered_.emplace_back(sibling);
  }
}

void ModalPresenter::uncover() {
  for (const QPointer<QWidget>& sibling : covered_) {
    // Only what is still where the page left it: a view moved elsewhere meanwhile, or let go (see
    // releaseLater), stays as it is.
    if (sibling == nullptr || coveredIn_ == nullptr || sibling->parentWidget() != coveredIn_) {
      continue;
    }
    sibling->show();
  }
  for (const auto& [bar, value] : scrolled_) {
    if (bar != nullptr) keepPlace(bar.data(), value);
  }
  scrolled_.clear();
  covered_.clear();
  coveredIn_.clear();
}

}  // namespace pelmora
