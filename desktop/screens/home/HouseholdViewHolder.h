#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/RowButton.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/household/household/HouseholdContracts.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

namespace pelmora {

class TamselButton;
class TamselFormField;
class TamselScroll;

// The household page: its name (renamed by the owner), its members (removed by the owner), and the
// ways to invite, join another household or leave. The rows are made anew on every render, except
// the name field, which is kept so that what the user is typing survives a render; its text is
// replaced only when the household's name itself changes. Return in the name field presses
// "Rename" when the page shows it.
class HouseholdViewHolder final : public HouseholdView,
                                  public NSViewRenderable,
                                  public std::enable_shared_from_this<HouseholdViewHolder> {
 public:
  std::shared_ptr<HouseholdViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<HouseholdViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderHousehold(const HouseholdViewModel& viewModel) override;
  void showInvite(std::shared_ptr<FamilyInviteViewControllable> child) override;
  void hideInvite() override { modal_.dismiss(); }
  void showJoin(std::shared_ptr<JoinFamilyViewControllable> child) override;
  void hideJoin() override { modal_.dismiss(); }

  QWidget* makeNSView() override;

 private:
  // The name field shows the household's name as the service answered a rename: the keyboard
  // goes to it (anew when it is there already), so a reader speaks the field with that name.
  void showRenamed();
  QWidget* root();
  TamselScroll* scroll();
  TamselFormField* nameField();
  ButtonRow memberRow(const HouseholdMemberRow& member, bool amOwner);

  WeakListener<HouseholdViewDelegate> delegate_;
  ModalPresenter modal_;
  OwnedView<QWidget> root_;
  QPointer<TamselScroll> scroll_;
  QPointer<TamselFormField> nameField_;
  QPointer<TamselButton> rename_;
  // Rename's row, owned by the page like the name field: the keyboard stays on it across renders.
  QPointer<QWidget> renameRow_;
  std::optional<std::string> shownName_;
  // A rename was asked for and its answer has not come yet.
  bool renameAsked_ = false;
};

}  // namespace pelmora
