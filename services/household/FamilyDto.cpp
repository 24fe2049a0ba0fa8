#include "services/household/FamilyDto.h"

namespace pelmora {

FamilyMemberDto FamilyMemberDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("userId"), json.required<std::string>("name"), json.required<std::string>("role"),
          json.required<bool>("isYou")};
}

FamilyMember FamilyMemberDto::toDomain() const { return FamilyMember(userId, name, role, isYou); }

std::string FamilyMemberDto::toString() const {
  return "FamilyMemberDto(userId=" + userId + ", name=" + name + ", role=" + role +
         ", isYou=" + (isYou ? "true" : "false") + ")";
}

FamilyDto FamilyDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("id"), json.required<std::string>("name"), json.required<std::string>("myRole"),
          json.required<std::vector<FamilyMemberDto>>("members")};
}

Family FamilyDto::toDomain() const {
  std::vector<FamilyMember> domainMembers;
  domainMembers.reserve(members.size());
  for (const FamilyMemberDto& member : members) domainMembers.push_back(member.toDomain());
  return Family(id, name, myRole, std::move(domainMembers));
}

std::string FamilyDto::toString() const {
  std::string text = "FamilyDto(id=" + id + ", name=" + name + ", myRole=" + myRole + ", members=[";
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) text += ", ";
    text += members[i].toString();
  }
  return text + "])";
}

InviteDto InviteDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("code"), json.required<std::string>("expiresAt")};
}

FamilyInvite InviteDto::toDomain() const { return FamilyInvite(code, expiresAt); }

std::string InviteDto::toString() const { return "InviteDto(code=" + code + ", expiresAt=" + expiresAt + ")"; }

void RenameBodyDto::toJson(JsonWriter& json) const { json.field("name", name); }

std::string RenameBodyDto::toString() const { return "RenameBodyDto(name=" + name + ")"; }

void AcceptBodyDto::toJson(JsonWriter& json) const { json.field("code", code); }

std::string AcceptBodyDto::toString() const { return "AcceptBodyDto(code=" + code + ")"; }

ErrorDto ErrorDto::fromJson(const JsonReader& json) { return {json.nullable<std::string>("error")}; }

std::string ErrorDto::toString() const { return "ErrorDto(error=" + (error ? *error : std::string("null")) + ")"; }

}  // namespace pelmora
