#pragma once

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "services/household/Family.h"
#include "services/values/Record.h"

#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// Mirrors FamilyMember field for field. The isYou default only shows in a default-built record,
// since fromJson requires the key.
struct FamilyMemberDto {
  std::string userId;
  std::string name;
  std::string role;
  bool isYou = false;

  static FamilyMemberDto fromJson(const JsonReader& json);
  FamilyMember toDomain() const;

  PELMORA_RECORD(FamilyMemberDto, userId, name, role, isYou)
};

struct FamilyDto {
  std::string id;
  std::string name;
  std::string myRole;
  std::vector<FamilyMemberDto> members;

  static FamilyDto fromJson(const JsonReader& json);
  Family toDomain() const;

  PELMORA_RECORD(FamilyDto, id, name, myRole, members)
};

struct InviteDto {
  std::string code;
  std::string expiresAt;

  static InviteDto fromJson(const JsonReader& json);
  FamilyInvite toDomain() const;

  PELMORA_RECORD(InviteDto, code, expiresAt)
};

struct RenameBodyDto {
  std::string name;

  void toJson(JsonWriter& json) const;

  PELMORA_RECORD(RenameBodyDto, name)
};

// One body serves both checking and accepting an invite.
struct AcceptBodyDto {
  std::string code;

  void toJson(JsonWriter& json) const;

  PELMORA_RECORD(AcceptBodyDto, code)
};

// The body of a refused answer; a missing "error" reads as nothing.
struct ErrorDto {
  std::optional<std::string> error;

  static ErrorDto fromJson(const JsonReader& json);

  PELMORA_RECORD(ErrorDto, error)
};

}  // namespace pelmora
