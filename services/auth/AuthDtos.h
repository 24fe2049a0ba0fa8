#pragma once

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

#include <iosfwd>
#include <string>
#include <utility>

namespace pelmora {

// The wire records of sign-in, sign-up and sign-out. Every field is required text. Text forms
// redact passwords and tokens.

struct LoginRequestDto {
  LoginRequestDto(std::string email, std::string password) : email(std::move(email)), password(std::move(password)) {}

  std::string email;
  std::string password;

  bool operator==(const LoginRequestDto&) const = default;
  void toJson(JsonWriter& json) const { json.field("email", email).field("password", password); }
  std::string toString() const;
};

struct LoginUserDto {
  LoginUserDto(std::string userId, std::string email) : userId(std::move(userId)), email(std::move(email)) {}

  std::string userId;
  std::string email;

  bool operator==(const LoginUserDto&) const = default;
  static LoginUserDto fromJson(const JsonReader& json) {
    return LoginUserDto(json.required<std::string>("userId"), json.required<std::string>("email"));
  }
  std::string toString() const;
};

struct LoginResponseDto {
  LoginResponseDto(LoginUserDto user, std::string accessToken, std::string refreshToken)
      : user(std::move(user)), accessToken(std::move(accessToken)), refreshToken(std::move(refreshToken)) {}

  LoginUserDto user;
  std::string accessToken;
  std::string refreshToken;

  bool operator==(const LoginResponseDto&) const = default;
  static LoginResponseDto fromJson(const JsonReader& json) {
    return LoginResponseDto(json.required<LoginUserDto>("user"), json.required<std::string>("accessToken"),
                            json.required<std::string>("refreshToken"));
  }
  std::string toString() const;
};

// The keys go name first, although signup() takes the name last.
struct SignUpRequestDto {
  SignUpRequestDto(std::string name, std::string email, std::string password)
      : name(std::move(name)), email(std::move(email)), password(std::move(password)) {}

  std::string name;
  std::string email;
  std::string password;

  bool operator==(const SignUpRequestDto&) const = default;
  void toJson(JsonWriter& json) const { json.field("name", name).field("email", email).field("password", password); }
  std::string toString() const;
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

  bool operator==(const SignUpResponseDto&) const = default;
  static SignUpResponseDto fromJson(const JsonReader& json) {
    return SignUpResponseDto(json.required<std::string>("userId"), json.required<std::string>("email"),
                             json.required<std::string>("accessToken"), json.required<std::string>("refreshToken"));
  }
  std::string toString() const;
};

struct LogoutRequestDto {
  explicit LogoutRequestDto(std::string refreshToken) : refreshToken(std::move(refreshToken)) {}

  std::string refreshToken;

  bool operator==(const LogoutRequestDto&) const = default;
  void toJson(JsonWriter& json) const { json.field("refreshToken", refreshToken); }
  std::string toString() const;
};

std::ostream& operator<<(std::ostream& out, const LoginRequestDto& dto);
std::ostream& operator<<(std::ostream& out, const LoginUserDto& dto);
std::ostream& operator<<(std::ostream& out, const LoginResponseDto& dto);
std::ostream& operator<<(std::ostream& out, const SignUpRequestDto& dto);
std::ostream& operator<<(std::ostream& out, const SignUpResponseDto& dto);
std::ostream& operator<<(std::ostream& out, const LogoutRequestDto& dto);

}  // namespace pelmora
