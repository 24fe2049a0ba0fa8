/*
 * Builds the household page in a scroll page. root makes the page and its scroll on first use, and
 * each renderHousehold rebuilds the rows from the view model: name field, Rename for owners, the
 * member list, Invite and Join buttons, Leave when allowed and an error banner. The name field
 * alone is kept across renders, and its text is overwritten only when the model's name changes.
 * Buttons reach the delegate through delegateAction or weak pointers, so a press after the holder
 * has gone does nothing. showInvite and showJoin present child pages in a modal hosted on the view
 * that makeNSView sets.
 */
#include "desktop/screens/HouseholdViewHolder.h"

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
#include "desktop/screens/FamilyInviteViewHolder.h"
#include "desktop/screens/FilledView.h"
#include "desktop/screens/FullWidthRow.h"
#include "desktop/screens/JoinFamilyViewHolder.h"
#include "desktop/screens/RowButton.h"
#include "desktop/screens/ScrollPage.h"
#include "desktop/screens/TamselFormField.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace pelmora {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

TamselButton* pageButton(const QString& title, TamselButtonVariant variant, TamselSize size, bool fullWidth,
                         std::function<void()> action) {
  auto* button = new TamselButton(title, variant, size, fullWidth, std::move(action));
  // The title is copied before remove, which edits in place: "Invite someone" gives
  // "household.invitesomeone".
  button->setObjectName("household." + QString(title).remove(' ').toLower());
  return button;
}

// The caption above a list, with a little room above it.
QWidget* sectionHeading(const QString& title) {
  auto* heading = new QWidget();
  auto* row = new QHBoxLayout(heading);
  // The 6-pixel top margin is the room above the caption.
  row->setContentsMargins(0, 6, 0, 0);
  row->setSpacing(0);
  row->addWidget(TamselFont::captionLabel(title), 0, Qt::AlignLeft | Qt::AlignBottom);
  row->addStretch(1);
  return heading;
}

}  // namespace

QWidget* HouseholdViewHolder::root() {
  return root_.get([this] { return makeScrollPage("household", scroll_); });
}

TamselScroll* HouseholdViewHolder::scroll() {
  // Called only so that the scroll page, and with it scroll_, exists first.
  root();
  return scroll_.data();
}

TamselFormField* HouseholdViewHolder::nameField() {
  if (!nameField_) {
    // Owned by the page, not the column: it stays across renders.
    nameField_ = new TamselFormField("Family name", QString(), QString(), root());
    QLineEdit* field = nameField_->input()->field();
    field->setObjectName("household.name");
    std::weak_ptr<HouseholdViewHolder> weak = weak_from_this();
    // Return presses Rename only while an owner's Rename button exists and shows; the weak pointer
    // makes it do nothing once the holder has gone.
    QObject::connect(field, &QLineEdit::returnPressed, field, [weak] {
      auto live = weak.lock();
      if (live && live->rename_ && live->rename_->isVisible()) live->rename_->accessiblePress();
    });
    // A new field is empty, so forgetting the shown name makes the next render write the name into
    // it.
    shownName_.reset();
  }
  return nameField_.data();
}

QWidget* HouseholdViewHolder::makeNSView() {
  QWidget* view = root();
  // The modal needs its host before showInvite or showJoin can present into it.
  modal_.setHost(view);
  postDidAppear(shared_from_this());
  return view;
}

QWidget* HouseholdViewHolder::memberRow(const HouseholdMemberRow& member, bool amOwner) {
  QString subtitle = text(member.roleLabel);
  if (member.isYou) subtitle += QString::fromUtf8(" \u00B7 You");
  auto* row = new TamselListRow(text(member.name), subtitle);
  row->setObjectName("household.member." + text(member.userId));
  // An owner gets Remove on every member's row but their own.
  if (amOwner && !member.isYou) {
    auto* remove = addRowButton(row, "Remove",
                                delegateAction(shared_from_this(), [userId = member.userId](HouseholdViewDelegate& d) {
                                  d.didRemoveMember(userId);
                                }));
    remove->setObjectName("household.remove." + text(member.userId));
  }
  return row;
}

void HouseholdViewHolder::renderHousehold(const HouseholdViewModel& viewModel) {
  auto self = shared_from_this();
  TamselFormField* name = nameField();
  // Writing only on a changed name keeps what the user is typing: two renders of "Lee" leave the
  // field alone the second time.
  if (shownName_ != viewModel.familyName) {
    name->input()->field()->setText(text(viewModel.familyName));
    shownName_ = viewModel.familyName;
  }

  std::vector<QWidget*> rows{name};
  if (viewModel.amOwner) {
    std::weak_ptr<HouseholdViewHolder> weak = self;
    // The handler reads the field when pressed, not at render time, and sends whatever text is
    // there.
    rename_ = pageButton("Rename", TamselButtonVariant::secondary, TamselSize::small, false, [weak] {
      auto live = weak.lock();
      if (!live || !live->nameField_) return;
      const std::string typed = live->nameField_->input()->field()->text().toStdString();
      if (auto delegate = live->delegate()) delegate->didRename(typed);
    });
    rows.push_back(leadingRow(rename_));
  } else {
    // Cleared so Return in the name field no longer presses a button left over from an owner's
    // render.
    rename_.clear();
  }
  rows.push_back(sectionHeading("Members"));
  // With no members the heading shows on its own, with no list under it.
  if (!viewModel.members.empty()) {
    std::vector<QWidget*> members;
    for (const HouseholdMemberRow& member : viewModel.members) members.push_back(memberRow(member, viewModel.amOwner));
    rows.push_back(new TamselList(members));
  }
  rows.push_back(pageButton("Invite someone", TamselButtonVariant::primary, TamselSize::large, true,
                            delegateAction(self, [](HouseholdViewDelegate& d) { d.didTapInvite(); })));
  rows.push_back(pageButton("Join a family", TamselButtonVariant::secondary, TamselSize::large, true,
                            delegateAction(self, [](HouseholdViewDelegate& d) { d.didTapJoin(); })));
  if (viewModel.canLeave) {
    rows.push_back(pageButton("Leave family", TamselButtonVariant::destructive, TamselSize::large, true,
                              delegateAction(self, [](HouseholdViewDelegate& d) { d.didTapLeave(); })));
  }
  if (viewModel.errorMessage) {
    auto* banner = new TamselBanner(TamselBanner::Status::danger, text(*viewModel.errorMessage));
    banner->setObjectName("household.error");
    rows.push_back(banner);
  }
  // The row set is rebuilt in full on every render, and the name field is the only widget that
  // carries over.
  scroll()->setRows(rows);
}

void HouseholdViewHolder::showInvite(std::shared_ptr<FamilyInviteViewControllable> child) {
  // A child that is not this page's own holder type is ignored and nothing is shown.
  auto invite = std::dynamic_pointer_cast<FamilyInviteViewHolder>(child);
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
  auto join = std::dynamic_pointer_cast<JoinFamilyViewHolder>(child);
  if (!join) return;
  QWidget* view = join->makeNSView();
  // The code is read when Join is pressed, not when the form is shown.
  auto* submit = new NavBarTextButton("Join", true, [join] {
    if (auto delegate = join->delegate()) delegate->didSubmitCode(join->typedCode());
  });
  modal_.present(
      view, "Join a family", "Cancel",
      [join] {
        if (auto delegate = join->delegate()) delegate->didTapCancel();
      },
      submit);
}

}  // namespace pelmora
