#include "services/household/FamilyDto.h"

namespace pelmora {

FamilyMemberDto FamilyMemberDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("userId"), json.required<std::string>("name"), json.required<std::string>("role"),
          json.required<bool>("isYou")};
}

FamilyMember FamilyMemberDto::toDomain() const { return FamilyMember(userId, name, role, isYou); }

FamilyDto FamilyDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("id"), json.required<std::string>("name"), json.required<std::string>("myRole"),
          json.required<std::vector<FamilyMemberDto>>("members")};
}

Family FamilyDto::toDomain() const {
  std::vector<FamilyMember> domainMembers;
  domainMembers.reserve(members.size());
  // Members convert one by one in the server's order; the reserve keeps the loop from
  // reallocating.
  for (const FamilyMemberDto& member : members) domainMembers.push_back(member.toDomain());
  return Family(id, name, myRole, std::move(domainMembers));
}

InviteDto InviteDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("code"), json.required<std::string>("expiresAt")};
}

FamilyInvite InviteDto::toDomain() const { return FamilyInvite(code, expiresAt); }

// The rename body carries only the key "name".
void RenameBodyDto::toJson(JsonWriter& json) const { json.field("name", name); }

void AcceptBodyDto::toJson(JsonWriter& json) const { json.field("code", code); }

ErrorDto ErrorDto::fromJson(const JsonReader& json) { return {json.nullable<std::string>("error")}; }

}  // namespace pelmora
