/*
 * Builds the centred welcome column, opens forms as TamselNavScreen pages pinned over the whole
 * screen, and opens the login form by itself once when the automatic sign-in is set. Buttons and
 * posted tasks hold a QPointer to the screen, so an action arriving after it is gone does nothing.
 * pushChild and popChild keep at most one page: each releases the page before it and hides or
 * shows the welcome so that only one of the two is visible, and the focus mark taken at the first
 * push is given back on the pop.
 */
#include "desktop/screens/signin/LandingScreen.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselPaint.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/signin/AutoLogin.h"
#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "platform/async/MainExecutor.h"

#include <QPainter>
#include <QVBoxLayout>

namespace pelmora {

LandingScreen::LandingScreen(std::function<void()> onGetStarted, std::function<void()> onLogIn, QWidget* parent)
    : QWidget(parent),
      onGetStarted_(std::move(onGetStarted)),
      onLogIn_(std::move(onLogIn)),
      title_(new TamselLabel("Pelmora App", TamselFont::system(27, QFont::Bold), Tamsel::ink(), Qt::AlignHCenter)),
      tagline_(new TamselLabel("", TamselFont::system(14), Tamsel::inkSoft(), Qt::AlignHCenter, true, 300)),
      notice_(TamselLabel::announced("", TamselFont::system(13), Tamsel::danger(), Qt::AlignHCenter, true, 300)) {
  setObjectName("landing");
  setAttribute(Qt::WA_OpaquePaintEvent);
  title_->setObjectName("landing.title");
  tagline_->setObjectName("landing.tagline");
  notice_->setObjectName("landing.notice");

  QPointer<LandingScreen> self(this);
  auto* getStarted = new TamselButton("Get started", TamselButtonVariant::primary, TamselSize::large, true, [self] {
    if (self && self->onGetStarted_) self->onGetStarted_();
  });
  getStarted->setObjectName("landing.getStarted");
  auto* logIn = new TamselButton("Log in", TamselButtonVariant::secondary, TamselSize::large, true, [self] {
    if (self && self->onLogIn_) self->onLogIn_();
  });
  logIn->setObjectName("landing.logIn");

  welcome_ = new QWidget(this);
  auto* column = new QVBoxLayout(welcome_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  column->addWidget(title_, 0, Qt::AlignHCenter);
  column->addWidget(tagline_, 0, Qt::AlignHCenter);
  column->addWidget(notice_, 0, Qt::AlignHCenter);
  // The gap before the buttons is 28 in all: the layout already puts its 14 of spacing there, so
  // only the other 14 is added.
  column->addSpacing(28 - 14);
  column->addWidget(getStarted);
  column->addWidget(logIn);

  auto* screen = new QVBoxLayout(this);
  screen->setContentsMargins(40, 0, 40, 0);
  screen->addStretch(1);
  screen->addWidget(welcome_);
  screen->addStretch(1);
}

void LandingScreen::pushChild(QWidget* view, const QString& title, std::function<void()> onBack) {
  if (view == nullptr) return;
  // The opener is marked only when no page is up, so a page pushed over a page still returns the
  // keyboard to where the first was opened from.
  if (childView_ == nullptr) opener_ = FocusReturn::mark();
  FocusReturn::cancelPending();
  releaseLater(childView_.data());
  auto* page = new TamselNavScreen(title, QString("Back"), std::move(onBack), nullptr, view, this);
  pinEdges(page, this, 0);
  page->show();
  childView_ = page;
  welcome_->hide();
  focusFirstControl(page);
}

void LandingScreen::popChild() {
  // Usually called from the page's own "Back" click.
  const bool shown = childView_ != nullptr;
  releaseLater(childView_.data());
  childView_.clear();
  welcome_->show();
  if (shown) FocusReturn::giveBack(opener_);
  opener_ = {};
}

void LandingScreen::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const Tamsel::ColorList& colors = Tamsel::desktop();
  // With no colours there is no gradient, and the screen paints nothing.
  if (colors.empty()) return;
  painter.fillRect(rect(), TamselPaint::vertical(QRectF(rect()), colors));
}

void LandingScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Opened with a control focused, so the keyboard is of use at once (after signing out too).
  if (focusIsNowhere(window()->focusWidget()) && childView_ == nullptr) focusFirstControl(welcome_);
  // didAutoNav_ limits the automatic opening to this screen's first show, even when it is hidden
  // and shown again.
  if (didAutoNav_ || !AutoLogin::value().has_value()) return;
  didAutoNav_ = true;
  // One turn later, once the view changes that brought the screen here are done.
  QPointer<LandingScreen> self(this);
  MainExecutor::immediate().post([self] {
    if (self && self->onLogIn_) self->onLogIn_();
  });
}

}  // namespace pelmora
