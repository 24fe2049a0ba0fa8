/*
 * Builds the failure card on first use and keeps the view model's reason and count. render
 * compares them with the last ones, swaps the card in or out through the page's callback, and says
 * the reason again when the reason is new or its count has changed.
 */
#include "desktop/screens/shared/LoadFailureView.h"

#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselMessageBlock.h"

namespace pelmora {

namespace {
constexpr int kCardPadding = 18;
}  // namespace

void LoadFailureView::setTryAgain(std::function<void()> tryAgain) {
  tryAgain_ = std::move(tryAgain);
  if (button_ != nullptr) button_->setOnClick(tryAgain_);
}

TamselCard* LoadFailureView::view() {
  return card_.get([this] {
    // The button may outlive this holder for a moment: it keeps a copy of the action.
    button_ = new TamselButton(QStringLiteral("Try again"), TamselButtonVariant::primary, TamselSize::large, false,
                               tryAgain_);
    button_->setObjectName(name_ + QStringLiteral(".tryAgain"));
    block_ = new TamselMessageBlock(QStringLiteral("exclamationmark.triangle.fill"), button_);
    block_->clear();
    auto* card = new TamselCard(kCardPadding, block_);
    card->setObjectName(name_ + QStringLiteral(".notLoaded"));
    card->hide();
    return card;
  });
}

// Builds the card first if needed, since the block exists only once the card has been made.
TamselMessageBlock* LoadFailureView::block() {
  view();
  return block_;
}

TamselLabel* LoadFailureView::line() { return block()->line(); }

TamselButton* LoadFailureView::tryAgainButton() {
  view();
  return button_;
}

LoadFailureView::Change LoadFailureView::render(const std::optional<std::string>& failure, std::int32_t told,
                                                const std::function<void(bool failing)>& swap, Keyboard keyboard) {
  const bool wasFailing = failing();
  // Any differing count is a new telling, for example 2 after 1, even when the reason's words are
  // unchanged.
  const bool toldAgain = told != told_;
  failure_ = failure;
  told_ = told;
  const bool nowFailing = failing();
  if (nowFailing != wasFailing) swap(nowFailing);
  if (nowFailing) {
    // An unchanged failure with the same count stays silent, so rendering the same state again
    // never announces it twice.
    if (toldAgain || !wasFailing) sayAgain(keyboard);
    return wasFailing ? Change::none : Change::began;
  }
  if (!wasFailing) return Change::none;
  block()->clear();
  return Change::ended;
}

void LoadFailureView::sayAgain(Keyboard keyboard) {
  if (!failure_) return;
  block()->say(QString::fromStdString(*failure_));
  // A card not yet visible gets no focus.
  if (keyboard == Keyboard::take && view()->isVisible()) button_->setFocus(Qt::OtherFocusReason);
}

}  // namespace pelmora
