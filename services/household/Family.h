#pragma once

#include "services/values/Record.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// One member as the household screen shows it; `isYou` marks the signed-in user's own row.
struct FamilyMember {
  FamilyMember() = default;
  FamilyMember(std::string userId, std::string name, std::string role, bool isYou)
      : userId(std::move(userId)), name(std::move(name)), role(std::move(role)), isYou(isYou) {}

  std::string userId;
  std::string name;
  std::string role;
  bool isYou = false;

  PELMORA_RECORD(FamilyMember, userId, name, role, isYou)
};

// The signed-in user's household, members in the server's order.
struct Family {
  Family() = default;
  Family(std::string id, std::string name, std::string myRole, std::vector<FamilyMember> members)
      : id(std::move(id)), name(std::move(name)), myRole(std::move(myRole)), members(std::move(members)) {}

  std::string id;
  std::string name;
  std::string myRole;
  std::vector<FamilyMember> members;

  // Exactly "owner": a role differing only in capitals is not the owner.
  bool isOwner() const { return myRole == "owner"; }
  std::int32_t memberCount() const { return static_cast<std::int32_t>(members.size()); }

  PELMORA_RECORD(Family, id, name, myRole, members)
};

// An invitation just created; `expiresAt` is the server's text, never parsed.
struct FamilyInvite {
  FamilyInvite() = default;
  FamilyInvite(std::string code, std::string expiresAt) : code(std::move(code)), expiresAt(std::move(expiresAt)) {}

  std::string code;
  std::string expiresAt;

  PELMORA_RECORD(FamilyInvite, code, expiresAt)
};

}  // namespace pelmora
