#include "desktop/screens/home/ManagePlacesViewHolder.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselEmptyState.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/screens/shared/FilledView.h"
#include "desktop/screens/home/PlacePickerView.h"
#include "desktop/screens/shared/RowButton.h"
#include "desktop/screens/shared/RowDeletion.h"
#include "desktop/screens/shared/ScrollPage.h"

namespace pelmora {

QWidget* ManagePlacesViewHolder::root() {
  return root_.get([this] { return makeScrollPage("places", scroll_); });
}

QWidget* ManagePlacesViewHolder::makeNSView() {
  QWidget* view = root();
  loadFailure_.setTryAgain(delegateAction(shared_from_this(), [](ManagePlacesViewDelegate& d) { d.didTapTryAgain(); }));
  modal_.setHost(view);
  postDidAppear(shared_from_this());
  return view;
}

ButtonRow ManagePlacesViewHolder::placeRow(const PlaceRow& place, int index) {
  const QString id = QString::fromStdString(place.id);
  std::weak_ptr<ManagePlacesViewHolder> weak = shared_from_this();
  return ButtonRow{
      QString::fromStdString(place.name),
      place.address ? QString::fromStdString(*place.address) : QString::number(place.radiusMeters) + " m radius",
      "places.place." + id, "places.delete." + id, [weak, id = place.id, index] {
        auto live = weak.lock();
        if (!live) return;
        live->deletion_.asked(index);
        if (auto delegate = live->delegate()) delegate->didDeletePlace(id);
      }};
}

void ManagePlacesViewHolder::renderManagePlaces(const ManagePlacesViewModel& viewModel) {
  if (viewModel.beginAddPlaceSignal > lastBeginSignal_) {
    lastBeginSignal_ = viewModel.beginAddPlaceSignal;
    openPicker();
  }
  if (viewModel.placeSavedSignal > lastSavedSignal_) {
    lastSavedSignal_ = viewModel.placeSavedSignal;
    if (picker_ != nullptr) modal_.dismiss();
  }
  if (picker_ != nullptr) picker_->errorLine().render(viewModel.pickerErrorMessage);
  // Places that could not be loaded are not shown as none: the page shows only that they could not.
  const LoadFailureView::Change load =
      loadFailure_.render(viewModel.loadFailure, viewModel.loadFailureTold, [this](bool failing) {
        if (failing) scroll_->setRows({failureCard()});
      });
  if (loadFailure_.failing()) return;
  // A refused deletion left the list as it was: the row it was asked from is no longer waited for,
  // so a later reload never moves the keyboard to whatever row is then at that place.
  if (viewModel.errorMessage) deletion_.refused();
  error_.render(viewModel.errorMessage);
  const bool errorShown = error_.isShown();
  QWidget* first = nullptr;
  if (!viewModel.places.empty()) {
    auto places = std::make_shared<const std::vector<PlaceRow>>(viewModel.places);
    std::weak_ptr<ManagePlacesViewHolder> weak = shared_from_this();
    first = placesList(buttonRows(static_cast<int>(places->size()), "Delete", [weak, places](int index) {
      const auto live = weak.lock();
      return live ? live->placeRow((*places)[static_cast<std::size_t>(index)], index) : ButtonRow{};
    }));
  } else {
    auto* empty = new TamselEmptyState("mappin.slash", "No places yet",
                                       "Add places like Home or School from the map to get arrival alerts.");
    first = new TamselCard(18, empty);
    first->setObjectName("places.empty");
  }
  QWidget* add = addButton();
  // The column shows every row it is given: the line is given only when it has something to say, as
  // a reader speaks an announced line each time it is shown.
  if (errorShown) {
    scroll_->setRows({errorLabel(), first, add});
  } else {
    scroll_->setRows({first, add});
  }
  deletion_.rendered(list_.data(), viewModel.places.size(), add_.data());
  if (load == LoadFailureView::Change::ended) focusFirst();
}

void ManagePlacesViewHolder::focusFirst() {
  if (!root()->isVisible()) return;
  QWidget* first = list_ != nullptr && list_->isVisible() ? list_->focusRow(0) : nullptr;
  if (first == nullptr && add_ != nullptr) add_->setFocus(Qt::OtherFocusReason);
}

QWidget* ManagePlacesViewHolder::failureCard() {
  // Owned by the page's view, like the error line: the column lends it back once the places show.
  QWidget* card = loadFailure_.view();
  if (card->parentWidget() == nullptr) card->setParent(root());
  return card;
}

QWidget* ManagePlacesViewHolder::errorLabel() {
  // Owned by the page's view, like the list: the column lends it back between renders.
  QWidget* line = error_.label();
  if (line->parentWidget() == nullptr) line->setParent(root());
  return line;
}

TamselList* ManagePlacesViewHolder::placesList(TamselList::Source source) {
  return TamselList::keep(list_, std::move(source), root());
}

QWidget* ManagePlacesViewHolder::addButton() {
  if (add_ != nullptr) return add_;
  add_ = new TamselButton(
      "Add a place", TamselButtonVariant::primary, TamselSize::large, true,
      delegateAction(shared_from_this(), [](ManagePlacesViewDelegate& d) { d.didRequestAddPlace(); }), root());
  add_->setObjectName("places.add");
  add_->hide();
  return add_;
}

void ManagePlacesViewHolder::openPicker() {
  auto* picker = new PlacePickerView();
  picker_ = picker;
  std::weak_ptr<ManagePlacesViewHolder> weak = shared_from_this();
  // The picker closes when the service has kept the place (a later render says so), not here.
  picker->onSave = [weak](const std::string& name, const std::optional<std::string>& address, double latitude,
                          double longitude, std::int32_t radiusMeters) {
    auto live = weak.lock();
    if (!live) return;
    live->delegate_.forward(&ManagePlacesViewDelegate::didCreatePlace,
                            PlaceDraft{name, address, latitude, longitude, radiusMeters});
  };
  QPointer<PlacePickerView> guard(picker);
  auto* save = new NavBarTextButton("Save", true, [guard] {
    if (guard) guard->save();
  });
  modal_.present(
      picker, "Add a place", "Cancel",
      [weak] {
        if (auto live = weak.lock()) live->modal_.dismiss();
      },
      save);
  // Without a host the page is not made and the picker would be left over.
  if (modal_.page() == nullptr) releaseLater(picker);
}

}  // namespace pelmora
