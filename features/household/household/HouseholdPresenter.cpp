/*
 * Turns household results into the view model and user taps into interactor calls. Each present
 * method copies the last view model, changes only its own fields and renders the copy, so the page
 * state builds up over the calls so far. Each delegate method forwards to the listener, passing
 * its argument along.
 */
#include "features/household/household/HouseholdPresenter.h"

namespace pelmora {

namespace {

HouseholdMemberRow rowOf(const FamilyMember& member) {
  HouseholdMemberRow row;
  row.userId = member.userId;
  // For example, a member named "A" who is the signed-in user shows as "A (you)".
  row.name = member.isYou ? member.name + " (you)" : member.name;
  // Exact and case-sensitive: "Owner" is not the owner.
  row.isOwner = member.role == HouseholdPresenter::kOwnerRole;
  // Any role other than exactly "owner" is labelled Member.
  row.roleLabel = row.isOwner ? "Owner" : "Member";
  row.isYou = member.isYou;
  return row;
}

}  // namespace

void HouseholdPresenter::presentLoading() {
  HouseholdViewModel next = viewModel_;
  next.isLoading = true;
  // A new request hides any earlier error.
  next.errorMessage.reset();
  render(std::move(next));
}

void HouseholdPresenter::hideLoading() {
  // Leaves errorMessage as it was.
  HouseholdViewModel next = viewModel_;
  next.isLoading = false;
  render(std::move(next));
}

void HouseholdPresenter::present(const Family& family) {
  HouseholdViewModel next = viewModel_;
  next.familyName = family.name;
  // Rows are rebuilt from scratch, in the order the service returned the members.
  next.members.clear();
  for (const FamilyMember& member : family.members) next.members.push_back(rowOf(member));
  next.amOwner = family.myRole == kOwnerRole;
  // For example, a household of one member gives false and a household of two gives true.
  next.canLeave = family.members.size() > 1;
  next.errorMessage.reset();
  render(std::move(next));
}

void HouseholdPresenter::presentError(const std::string& message) {
  HouseholdViewModel next = viewModel_;
  // An error ends the loading state but keeps the last household on screen.
  next.isLoading = false;
  next.errorMessage = message;
  render(std::move(next));
}

void HouseholdPresenter::didTapBack() { forward(&HouseholdPresentableListener::back); }

void HouseholdPresenter::didTapInvite() { forward(&HouseholdPresentableListener::invite); }

void HouseholdPresenter::didTapJoin() { forward(&HouseholdPresentableListener::join); }

void HouseholdPresenter::didRename(const std::string& name) { forward(&HouseholdPresentableListener::rename, name); }

void HouseholdPresenter::didRemoveMember(const std::string& userId) {
  forward(&HouseholdPresentableListener::removeMember, userId);
}

void HouseholdPresenter::didTapLeave() { forward(&HouseholdPresentableListener::leave); }

void HouseholdPresenter::didTapRetry() { forward(&HouseholdPresentableListener::retry); }

void HouseholdPresenter::render(HouseholdViewModel next) {
  // Stored before rendering, so viewModel() matches what the view was last given.
  viewModel_ = std::move(next);
  view()->renderHousehold(viewModel_);
}

}  // namespace pelmora
