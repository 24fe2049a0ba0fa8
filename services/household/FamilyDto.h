#pragma once

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "services/household/Family.h"

#include <optional>
#include <string>
#include <vector>

namespace pelmora {

struct FamilyMemberDto {
  std::string userId;
  std::string name;
  std::string role;
  bool isYou = false;

  static FamilyMemberDto fromJson(const JsonReader& json);
  FamilyMember toDomain() const;

  bool operator==(const FamilyMemberDto&) const = default;
  std::string toString() const;
};

struct FamilyDto {
  std::string id;
  std::string name;
  std::string myRole;
  std::vector<FamilyMemberDto> members;

  static FamilyDto fromJson(const JsonReader& json);
  Family toDomain() const;

  bool operator==(const FamilyDto&) const = default;
  std::string toString() const;
};

struct InviteDto {
  std::string code;
  std::string expiresAt;

  static InviteDto fromJson(const JsonReader& json);
  FamilyInvite toDomain() const;

  bool operator==(const InviteDto&) const = default;
  std::string toString() const;
};

struct RenameBodyDto {
  std::string name;

  void toJson(JsonWriter& json) const;

  bool operator==(const RenameBodyDto&) const = default;
  std::string toString() const;
};

struct AcceptBodyDto {
  std::string code;

  void toJson(JsonWriter& json) const;

  bool operator==(const AcceptBodyDto&) const = default;
  std::string toString() const;
};

// The body of a refused answer; a missing "error" reads as nothing.
struct ErrorDto {
  std::optional<std::string> error;

  static ErrorDto fromJson(const JsonReader& json);

  bool operator==(const ErrorDto&) const = default;
  std::string toString() const;
};

}  // namespace pelmora
