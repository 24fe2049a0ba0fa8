#pragma once

#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselMessageBlock.h"
#include "desktop/screens/shared/ViewSlot.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// What a page shows in place of a record it could not load: a card with a message block that says
// so, and "Try again" under it, which holds the keyboard (Return presses it). The page shows the
// card instead of its content while the view model brings a reason, and its content again once the
// record is back. The view model also counts each time the reason is to be said again (a Save
// while nothing was loaded): each new count is announced, also with the same words.
class LoadFailureView final {
 public:
  // `name` prefixes the object names ("form" gives "form.notLoaded" and "form.tryAgain").
  explicit LoadFailureView(QString name) : name_(std::move(name)) {}
  // What "Try again" does.
  void setTryAgain(std::function<void()> tryAgain);

  // What the last render brought about, for the page to show or hide its content.
  enum class Change { none, began, ended };

  // Whether telling the reason moves the keyboard to "Try again". A page that opens on the failure
  // gives it always; a page already in use gives it only when the keyboard was on what the card
  // replaced, so a late failure never pulls it off another control.
  enum class Keyboard { take, leave };

  // Takes the view model's reason and its count. On a change `swap(failing)` shows the card or the
  // content first, so the words are said, and the keyboard moved, on what is shown.
  Change render(const std::optional<std::string>& failure, std::int32_t told,
                const std::function<void(bool failing)>& swap, Keyboard keyboard = Keyboard::take);
  bool failing() const { return failure_.has_value(); }
  // Says the reason again, with the keyboard on "Try again" unless told to leave it.
  void sayAgain(Keyboard keyboard = Keyboard::take);

  // The card, made on first use and owned here; hidden until a failure.
  TamselCard* view();
  TamselMessageBlock* block();
  TamselLabel* line();
  TamselButton* tryAgainButton();

 private:
  QString name_;
  std::function<void()> tryAgain_;
  OwnedView<TamselCard> card_;
  QPointer<TamselMessageBlock> block_;
  QPointer<TamselButton> button_;
  std::optional<std::string> failure_;
  std::int32_t told_ = 0;
};

}  // namespace pelmora
