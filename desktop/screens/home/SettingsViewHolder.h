#pragma once

#include "desktop/screens/shared/FormErrorLine.h"
#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/kit/TamselAlert.h"
#include "features/household/settings/SettingsContracts.h"

#include <QPointer>

#include <memory>

namespace pelmora {

class TamselButton;
class TamselLabel;

// The account page: who is signed in, the household and places pages, signing out and deleting
// the account. Deleting asks first, in the kit's window-modal alert that leaves the event loop
// running; while the question is open "Delete account" does nothing more. While a confirmed
// deletion is under way the button says so and does nothing; a failed one is told in the page's
// error line, and the keyboard stays where it was.
class SettingsViewHolder final : public SettingsView,
                                 public NSViewRenderable,
                                 public std::enable_shared_from_this<SettingsViewHolder> {
 public:
  SettingsViewHolder() = default;
  ~SettingsViewHolder() override;

  std::shared_ptr<SettingsViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<SettingsViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderSettings(const SettingsViewModel& viewModel) override;
  void showHousehold(std::shared_ptr<HouseholdViewControllable> child) override;
  void hideHousehold() override { modal_.dismiss(); }
  void showPlaces(std::shared_ptr<ManagePlacesViewControllable> child) override;
  void hidePlaces() override { modal_.dismiss(); }

  QWidget* makeNSView() override;
  // Tells a reader which page opened, titled `title`, and who is signed in, once the page is shown:
  // the keyboard lands on the page's first button, which says neither.
  void tellArrival(const QString& title);
  // The open deletion question, if any.
  TamselAlert* deleteQuestion() const { return question_.data(); }

 private:
  QWidget* content();
  void confirmDelete();

  WeakListener<SettingsViewDelegate> delegate_;
  ModalPresenter modal_;
  QString email_;
  OwnedView<QWidget> content_;
  QPointer<TamselLabel> emailLabel_;
  QPointer<TamselButton> deleteButton_;
  FormErrorLine error_;
  bool deleting_ = false;
  QPointer<TamselAlert> question_;
};

}  // namespace pelmora
