#pragma once

#include "desktop/screens/shared/FormErrorLine.h"
#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/LoadFailureView.h"
#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/RowButton.h"
#include "desktop/screens/shared/RowDeletion.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/household/places/ManagePlacesContracts.h"

#include <QPointer>

#include <cstdint>
#include <memory>

namespace pelmora {

class PlacePickerView;
class TamselList;
class TamselScroll;

// The places page: the saved places with a "Delete" on each, and "Add a place", which asks the
// core to begin; the render that brings a raised signal opens the place picker as a page of its own.
// The list and the button stay the same widgets across renders, so the keyboard keeps its place
// in them when a place is added. A place deleted from the keyboard leaves it on the row now in its
// place (the row, never its "Delete": a second Return must not delete a second place), or on "Add
// a place" when no place is left. The picker stays open until the service kept the new place, and
// shows its refusal otherwise; a refused change or deletion shows on the page's error line.
// While the places could not be loaded the page shows none of them and no "Add a place": it says so,
// with "Try again" holding the keyboard; once they are back, the keyboard goes to the first place,
// or to "Add a place" when there is none.
class ManagePlacesViewHolder final : public ManagePlacesView,
                                     public NSViewRenderable,
                                     public std::enable_shared_from_this<ManagePlacesViewHolder> {
 public:
  std::shared_ptr<ManagePlacesViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<ManagePlacesViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderManagePlaces(const ManagePlacesViewModel& viewModel) override;

  QWidget* makeNSView() override;
  void openPicker();
  // The picker page now shown, if any.
  QWidget* pickerPage() const { return modal_.page(); }
  FormErrorLine& errorLine() { return error_; }
  LoadFailureView& loadFailure() { return loadFailure_; }

 private:
  QWidget* root();
  ButtonRow placeRow(const PlaceRow& place, int index);
  TamselList* placesList(TamselList::Source source);
  QWidget* errorLabel();
  QWidget* addButton();
  QWidget* failureCard();
  // After the places came back: the keyboard, left on the hidden "Try again", goes to the page.
  void focusFirst();

  WeakListener<ManagePlacesViewDelegate> delegate_;
  OwnedView<QWidget> root_;
  QPointer<TamselScroll> scroll_;
  // Owned by the page's view: the column lends them back when it shows other rows.
  QPointer<TamselList> list_;
  QPointer<QWidget> add_;
  ModalPresenter modal_;
  QPointer<PlacePickerView> picker_;
  FormErrorLine error_;
  LoadFailureView loadFailure_{QStringLiteral("places")};
  std::int64_t lastBeginSignal_ = 0;
  std::int64_t lastSavedSignal_ = 0;
  RowDeletion deletion_;
};

}  // namespace pelmora
