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
  std::optional<std::string> shownName_;
};

}  // namespace pelmora
