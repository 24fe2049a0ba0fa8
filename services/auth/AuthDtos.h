/*
 * Defines the JSON records of signing in, signing up and signing out: requests write themselves
 * with toJson, answers read each key with required<T> through fromJson, and no record has a
 * default constructor. PELMORA_RECORD lists each record's fields, and PELMORA_SECRET_FIELDS lists
 * exactly the password and token fields, the same ones the text forms pass through redacted().
 */
#pragma once

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "services/values/Record.h"

#include <iosfwd>
#include <string>
#include <utility>

namespace pelmora {

// The wire records of sign-in, sign-up and sign-out. Every field is required text. Text forms
// redact passwords and tokens.

struct LoginRequestDto {
  // Declaring this constructor removes the implicit default one, so a record cannot be made with
  // its fields unset; the same holds for every record here.
  LoginRequestDto(std::string email, std::string password) : email(std::move(email)), password(std::move(password)) {}

  std::string email;
  std::string password;

  // The password goes into the body as it stands; only the text forms hide it.
  void toJson(JsonWriter& json) const { json.field("email", email).field("password", password); }
  PELMORA_RECORD(LoginRequestDto, email, password)
  PELMORA_SECRET_FIELDS(password)
};

struct LoginUserDto {
  LoginUserDto(std::string userId, std::string email) : userId(std::move(userId)), email(std::move(email)) {}

  std::string userId;
  std::string email;

  // Reads the object nested under "user" in a sign-in answer.
  static LoginUserDto fromJson(const JsonReader& json) {
    return LoginUserDto(json.required<std::string>("userId"), json.required<std::string>("email"));
  }
  PELMORA_RECORD(LoginUserDto, userId, email)
};

struct LoginResponseDto {
  LoginResponseDto(LoginUserDto user, std::string accessToken, std::string refreshToken)
      : user(std::move(user)), accessToken(std::move(accessToken)), refreshToken(std::move(refreshToken)) {}

  LoginUserDto user;
  std::string accessToken;
  std::string refreshToken;

  // The user comes from LoginUserDto::fromJson on the "user" key, the tokens from the top level.
  static LoginResponseDto fromJson(const JsonReader& json) {
    return LoginResponseDto(json.required<LoginUserDto>("user"), json.required<std::string>("accessToken"),
                            json.required<std::string>("refreshToken"));
  }
  // Only the tokens are secret; the nested user declares no secret fields.
  PELMORA_RECORD(LoginResponseDto, user, accessToken, refreshToken)
  PELMORA_SECRET_FIELDS(accessToken, refreshToken)
};

// The keys go name first, although signup() takes the name last.
struct SignUpRequestDto {
  SignUpRequestDto(std::string name, std::string email, std::string password)
      : name(std::move(name)), email(std::move(email)), password(std::move(password)) {}

  std::string name;
  std::string email;
  std::string password;

  void toJson(JsonWriter& json) const { json.field("name", name).field("email", email).field("password", password); }
  PELMORA_RECORD(SignUpRequestDto, name, email, password)
  PELMORA_SECRET_FIELDS(password)
};

// Flat, unlike the sign-in answer.
struct SignUpResponseDto {
  SignUpResponseDto(std::string userId, std::string email, std::string accessToken, std::string refreshToken)
      : userId(std::move(userId)),
        email(std::move(email)),
        accessToken(std::move(accessToken)),
        refreshToken(std::move(refreshToken)) {}

  std::string userId;
  std::string email;
  std::string accessToken;
  std::string refreshToken;

  static SignUpResponseDto fromJson(const JsonReader& json) {
    return SignUpResponseDto(json.required<std::string>("userId"), json.required<std::string>("email"),
                             json.required<std::string>("accessToken"), json.required<std::string>("refreshToken"));
  }
  PELMORA_RECORD(SignUpResponseDto, userId, email, accessToken, refreshToken)
  PELMORA_SECRET_FIELDS(accessToken, refreshToken)
};

struct LogoutRequestDto {
  // explicit, so a bare token string cannot turn into a sign-out request unnoticed.
  explicit LogoutRequestDto(std::string refreshToken) : refreshToken(std::move(refreshToken)) {}

  std::string refreshToken;

  // The sign-out body holds nothing but the refresh token.
  void toJson(JsonWriter& json) const { json.field("refreshToken", refreshToken); }
  PELMORA_RECORD(LogoutRequestDto, refreshToken)
  PELMORA_SECRET_FIELDS(refreshToken)
};

}  // namespace pelmora
