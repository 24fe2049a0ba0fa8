/*
 * An in-memory household, seeded with two members. Each change copies the current household, edits
 * the copy, stores it back and returns it. Invites are fixed values, and accepting one returns the
 * household unchanged.
 */
#include "services/demo/MockFamilyService.h"

#include <utility>

namespace pelmora {

namespace {

FamilyMember you() { return FamilyMember("u-1", "Maya", "owner", true); }

}  // namespace

MockFamilyService::MockFamilyService()
    : family_("hh-1", "The Harlow Home", "owner", {you(), FamilyMember("u-2", "Leo", "member", false)}) {}

Task<Family> MockFamilyService::family() { co_return family_; }

Task<Family> MockFamilyService::rename(std::string name) {
  Family renamed = family_;
  renamed.name = std::move(name);
  family_ = std::move(renamed);
  co_return family_;
}

Task<FamilyInvite> MockFamilyService::createInvite() { co_return FamilyInvite("HRL428", "2099-01-01T00:00:00Z"); }

Task<Family> MockFamilyService::acceptInvite(std::string) { co_return family_; }

Task<FamilyInvite> MockFamilyService::checkInvite(std::string code) {
  co_return FamilyInvite(std::move(code), "2099-01-01T00:00:00Z");
}

Task<Family> MockFamilyService::leave() {
  // Builds a new household holding only the seed owner, so every other member is dropped.
  family_ = Family("hh-you", "Your Home", "owner", {you()});
  co_return family_;
}

Task<Family> MockFamilyService::removeMember(std::string userId) {
  Family changed = family_;
  // An unknown user id removes nobody, and the household comes back as it was.
  std::erase_if(changed.members, [&](const FamilyMember& member) { return member.userId == userId; });
  family_ = std::move(changed);
  co_return family_;
}

}  // namespace pelmora
