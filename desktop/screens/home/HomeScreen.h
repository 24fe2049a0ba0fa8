#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselFocusKeeping.h"
#include "desktop/screens/shared/LoadFailureView.h"
#include "features/household/home/HomeContracts.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace pelmora {

class AvatarButton;
class FamilyMapView;
class TamselScroll;

// The home tab: under the "Home" bar with the account button, one column of the map (or the card
// asking for location access), the household card, the assistant's greeting, the three summary
// cards, two quick actions and the recent activity. The account button and the map are made once
// and kept; every other row is made anew on every render.
class HomeScreen final : public QWidget {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void()> onAccount;
    std::function<void()> onEnableLocation;
    std::function<void()> onOpenSettings;
    std::function<void()> onCenterMe;
    std::function<void()> onFitAll;
    // "Try again" where the family's locations could not be loaded.
    std::function<void()> onTryAgainMap;
  };

  explicit HomeScreen(Actions actions, QWidget* parent = nullptr);

  void render(const HomeViewModel& viewModel);

  AvatarButton* accountButton() const { return accountButton_; }
  // Nothing until the first render with location access granted.
  FamilyMapView* mapView() const { return mapView_; }
  // Shown in place of the map while the family's locations were never read.
  LoadFailureView& mapFailure() { return mapFailure_; }
  TamselScroll* scroll() const { return scroll_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<TamselFocusKeeping::Row> rowsFor(const HomeViewModel& viewModel);
  void placeRows(std::vector<TamselFocusKeeping::Row> rows);
  QWidget* mapSection(const HomeViewModel& viewModel);
  FamilyMapView* familyMap();
  QWidget* mapFailureCard();
  // Whether the keyboard is on the map or its failure card, or on no other control of the page.
  bool mapSlotHasKeyboard();
  // Whether the card asking for location access holds the keyboard, or held it when the question
  // it opened came over the window.
  bool permissionHadKeyboard() const;

  Actions actions_;
  TamselScroll* scroll_;
  // The column's one keeper of the keyboard.
  TamselFocusKeeping keyboard_;
  AvatarButton* accountButton_;
  FamilyMapView* mapView_ = nullptr;
  LoadFailureView mapFailure_{"home.map"};
  // The card asking for location access, while it is shown.
  QPointer<QWidget> permissionCard_;
};

// One row of the recent-activity list: its symbol, its text and its time at the trailing end. A
// reader hears the text as the row's name and the time after it.
class ActivityRowView final : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  explicit ActivityRowView(const ActivityItem& item, QWidget* parent = nullptr);

  QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
  QString accessibleLabel() const override { return text_; }
  QString accessibleDescription() const override { return time_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QString time_;
};

}  // namespace pelmora
