#pragma once

#include "desktop/kit/TamselButton.h"
#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/RowButton.h"
#include "desktop/screens/shared/RowDeletion.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/household/household/HouseholdContracts.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {

class TamselFormField;
class TamselList;
class TamselScroll;

// The household page: its name (renamed by the owner), its members (removed by the owner), and the
// ways to invite, join another household or leave. The page's controls and its list of members are
// the same widgets across renders (only an error banner is made anew), so the keyboard keeps its
// place when the page renders again, and what the user is typing in the name field survives; the
// field's text is replaced only when the household's name itself changes. A member removed from
// the keyboard leaves it on the row now in its place. Return in the name field presses "Rename"
// when the page shows it.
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
  ButtonRow memberRow(const HouseholdMemberRow& member, int index, bool amOwner);
  // One of the page's large buttons, made on first use.
  QWidget* pageButton(QPointer<TamselButton>& kept, const QString& title, TamselButtonVariant variant,
                      std::function<void(HouseholdViewDelegate&)> call);

  WeakListener<HouseholdViewDelegate> delegate_;
  ModalPresenter modal_;
  OwnedView<QWidget> root_;
  QPointer<TamselScroll> scroll_;
  QPointer<TamselFormField> nameField_;
  QPointer<TamselButton> rename_;
  // Rename's row, owned by the page like the name field: the keyboard stays on it across renders.
  QPointer<QWidget> renameRow_;
  QPointer<QWidget> membersLabel_;
  QPointer<TamselList> members_;
  QPointer<TamselButton> invite_;
  QPointer<TamselButton> join_;
  QPointer<TamselButton> leave_;
  RowDeletion deletion_;
  std::optional<std::string> shownName_;
  // A rename was asked for and its answer has not come yet.
  bool renameAsked_ = false;
};

}  // namespace pelmora
