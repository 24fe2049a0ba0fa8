/*
 * Shows one household from a HouseholdViewModel and sends the user's actions to a weakly held
 * delegate. Each renderHousehold call gathers widgets into a row list for the scroll column. The
 * name field, the Rename row, the Members label, the member list and the page buttons are made
 * once and parented to root(); only the error banner is made new each time. Rename sets
 * renameAsked_, and the first later render that is not loading clears it and, when it carries no
 * error, refocuses the name field. makeNSView gives modal_ its host, so it has to run before
 * showInvite or showJoin.
 */
#include "desktop/screens/home/HouseholdViewHolder.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/screens/home/FamilyInviteViewHolder.h"
#include "desktop/screens/shared/FilledView.h"
#include "desktop/screens/shared/FullWidthRow.h"
#include "desktop/screens/home/JoinFamilyViewHolder.h"
#include "desktop/screens/shared/RowButton.h"
#include "desktop/screens/shared/ScrollPage.h"
#include "desktop/screens/shared/SectionLabel.h"
#include "desktop/screens/shared/TamselFormField.h"
#include "desktop/screens/shared/Text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>

namespace pelmora {

QWidget* HouseholdViewHolder::root() {
  return root_.get([this] { return makeScrollPage("household", scroll_); });
}

TamselScroll* HouseholdViewHolder::scroll() {
  // Called first so the page, and the scroll_ handed to its builder, exist before scroll_ is read.
  root();
  return scroll_.data();
}

TamselFormField* HouseholdViewHolder::nameField() {
  if (!nameField_) {
    // Owned by the page, not the column: it stays across renders.
    nameField_ = new TamselFormField("Family name", QString(), QString(), root());
    QLineEdit* field = nameField_->input()->field();
    field->setObjectName("household.name");
    // Weak, so the Return connection never keeps the holder alive; the field is the connection's
    // context, so the lambda goes when the field does.
    std::weak_ptr<HouseholdViewHolder> weak = weak_from_this();
    QObject::connect(field, &QLineEdit::returnPressed, field, [weak] {
      auto live = weak.lock();
      // Return does something only while Rename exists and is visible, which needs an owner
      // render; otherwise the key is ignored here.
      if (live && live->rename_ && live->rename_->isVisible()) live->rename_->accessiblePress();
    });
    // A newly made field is empty, so forgetting shownName_ makes the next render write the name
    // into it even when it equals the last one shown.
    shownName_.reset();
  }
  return nameField_.data();
}

QWidget* HouseholdViewHolder::makeNSView() {
  QWidget* view = root();
  // modal_ needs this host before showInvite or showJoin can present a child.
  modal_.setHost(view);
  postDidAppear(shared_from_this());
  return view;
}

ButtonRow HouseholdViewHolder::memberRow(const HouseholdMemberRow& member, int index, bool amOwner) {
  QString subtitle = text(member.roleLabel);
  if (member.isYou) subtitle += QString::fromUtf8(" \u00B7 You");
  ButtonRow row{text(member.name),
                subtitle,
                "household.member." + text(member.userId),
                "household.remove." + text(member.userId),
                {}};
  // Only an owner removing someone else gets an action; every other row keeps the empty action
  // from the braces above.
  if (amOwner && !member.isYou) {
    std::weak_ptr<HouseholdViewHolder> weak = weak_from_this();
    row.action = [weak, userId = member.userId, index] {
      auto live = weak.lock();
      if (!live) return;
      // The index is recorded before the delegate hears of the removal, so a render that follows
      // can place the keyboard by it.
      live->deletion_.asked(index);
      live->delegate_.forward(&HouseholdViewDelegate::didRemoveMember, userId);
    };
  }
  return row;
}

QWidget* HouseholdViewHolder::pageButton(QPointer<TamselButton>& kept, const QString& title,
                                         TamselButtonVariant variant,
                                         std::function<void(HouseholdViewDelegate&)> call) {
  if (kept == nullptr) {
    // Owned by the page, lent to the column on each render: the keyboard stays on it across them.
    kept = new TamselButton(title, variant, TamselSize::large, true,
                            delegateAction(shared_from_this(), std::move(call)), root());
    // The name comes from the title with spaces removed and lowercased: "Join a family" gives
    // "household.joinafamily".
    kept->setObjectName("household." + QString(title).remove(' ').toLower());
    kept->hide();
  }
  return kept.data();
}

void HouseholdViewHolder::renderHousehold(const HouseholdViewModel& viewModel) {
  auto self = shared_from_this();
  TamselFormField* name = nameField();
  // Only a change of name overwrites the field. If it shows "Smiths" and the user typed "Smith
  // family", a render still carrying "Smiths" keeps the typing, but one carrying "Smythes"
  // replaces it.
  if (shownName_ != viewModel.familyName) {
    name->input()->field()->setText(text(viewModel.familyName));
    shownName_ = viewModel.familyName;
  }

  std::vector<QWidget*> rows{name};
  // Built once, the first time an owner renders; after that, a non-owner render just leaves
  // renameRow_ out of the rows.
  if (viewModel.amOwner && renameRow_ == nullptr) {
    std::weak_ptr<HouseholdViewHolder> weak = self;
    rename_ = new TamselButton("Rename", TamselButtonVariant::secondary, TamselSize::small, false, [weak] {
      auto live = weak.lock();
      if (!live || !live->nameField_) return;
      const std::string typed = live->nameField_->input()->field()->text().toStdString();
      // Set before forwarding, so any render the reply causes already sees the rename as awaited.
      live->renameAsked_ = true;
      live->delegate_.forward(&HouseholdViewDelegate::didRename, typed);
    });
    rename_->setObjectName("household.rename");
    renameRow_ = leadingRow(rename_);
    renameRow_->setParent(root());
  }
  if (viewModel.amOwner) rows.push_back(renameRow_);
  if (membersLabel_ == nullptr) {
    membersLabel_ = new SectionLabel("Members");
    membersLabel_->setParent(root());
    membersLabel_->hide();
  }
  rows.push_back(membersLabel_);
  // A refusal is reported to deletion_ before rendered() below, so that call does not follow the
  // refused row.
  if (viewModel.errorMessage) deletion_.refused();
  if (!viewModel.members.empty()) {
    // The members are copied into a shared vector held by the row builder, so rows can still be
    // built after viewModel is gone.
    auto members = std::make_shared<const std::vector<HouseholdMemberRow>>(viewModel.members);
    std::weak_ptr<HouseholdViewHolder> weak = self;
    rows.push_back(TamselList::keep(
        members_,
        buttonRows(static_cast<int>(members->size()), "Remove",
                   [weak, members, amOwner = viewModel.amOwner](int index) {
                     const auto live = weak.lock();
                     return live ? live->memberRow((*members)[static_cast<std::size_t>(index)], index, amOwner)
                                 : ButtonRow{};
                   }),
        root()));
  }
  // Kept in a local because it is also handed to deletion_.rendered below.
  QWidget* invite = pageButton(invite_, "Invite someone", TamselButtonVariant::primary,
                               [](HouseholdViewDelegate& d) { d.didTapInvite(); });
  rows.push_back(invite);
  rows.push_back(pageButton(join_, "Join a family", TamselButtonVariant::secondary,
                            [](HouseholdViewDelegate& d) { d.didTapJoin(); }));
  if (viewModel.canLeave) {
    rows.push_back(pageButton(leave_, "Leave family", TamselButtonVariant::destructive,
                              [](HouseholdViewDelegate& d) { d.didTapLeave(); }));
  }
  if (viewModel.errorMessage) {
    auto* banner = new TamselBanner(TamselBanner::Status::danger, text(*viewModel.errorMessage));
    banner->setObjectName("household.error");
    rows.push_back(banner);
  }
  // Order: name, Rename (owner only), Members label, the list (when there are members), Invite,
  // Join, Leave (when canLeave), then the banner (when there is an error).
  scroll()->setRows(rows);
  deletion_.rendered(members_.data(), viewModel.members.size(), invite);
  // A loading render leaves the flag set. Rename, then a render with isLoading, then one without
  // it, reaches showRenamed only on that third step.
  if (renameAsked_ && !viewModel.isLoading) {
    renameAsked_ = false;
    // A refusal is spoken by its banner.
    if (!viewModel.errorMessage) showRenamed();
  }
}

// The answer comes as two renders in a row, the end of loading and then the household as the
// service kept it (trimmed, say). The keyboard moves once both are in, so what a screen reader
// speaks on arrival is the saved name, not the typed one.
void HouseholdViewHolder::showRenamed() {
  QLineEdit* field = nameField()->input()->field();
  // Deferred with the field as context: it runs after the current event has been handled, and it
  // is dropped if the field is destroyed first.
  QTimer::singleShot(0, field, [field] {
    if (!field->isVisible()) return;
    // Qt's setFocus does nothing on a widget that already has focus, so clearing first makes the
    // focus arrive again.
    if (field->hasFocus()) field->clearFocus();
    field->setFocus(Qt::OtherFocusReason);
  });
}

void HouseholdViewHolder::showInvite(std::shared_ptr<FamilyInviteViewControllable> child) {
  auto invite = childHolder<FamilyInviteViewHolder>(child);
  // A child of any other holder type shows nothing.
  if (!invite) return;
  QWidget* view = invite->makeNSView();
  // The page's handlers keep the child alive while it is shown.
  modal_.present(
      view, "Invite", "Done",
      [invite] {
        if (auto delegate = invite->delegate()) delegate->didTapClose();
      },
      nullptr);
}

void HouseholdViewHolder::showJoin(std::shared_ptr<JoinFamilyViewControllable> child) {
  auto join = childHolder<JoinFamilyViewHolder>(child);
  if (join) JoinFamilyViewHolder::present(join, modal_, "Cancel");
}

}  // namespace pelmora
