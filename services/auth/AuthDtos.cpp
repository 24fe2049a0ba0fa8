/*
 * Gives each sign-in, sign-up and sign-out record a text form for logs and streams, passing
 * passwords and tokens through redacted() while emails, names and user ids appear as they stand.
 */
#include "services/auth/AuthDtos.h"

#include "services/api/Redacted.h"

#include <ostream>

namespace pelmora {

// Only the password is redacted; the email is shown.
std::string LoginRequestDto::toString() const {
  return "LoginRequestDto(email=" + email + ", password=" + redacted(password) + ")";
}

std::string LoginUserDto::toString() const { return "LoginUserDto(userId=" + userId + ", email=" + email + ")"; }

// Embeds the nested user's own text form, then redacts both tokens.
std::string LoginResponseDto::toString() const {
  return "LoginResponseDto(user=" + user.toString() + ", accessToken=" + redacted(accessToken) +
         ", refreshToken=" + redacted(refreshToken) + ")";
}

// Fields appear in the record's order, name first; only the password is redacted.
std::string SignUpRequestDto::toString() const {
  return "SignUpRequestDto(name=" + name + ", email=" + email + ", password=" + redacted(password) + ")";
}

std::string SignUpResponseDto::toString() const {
  return "SignUpResponseDto(userId=" + userId + ", email=" + email + ", accessToken=" + redacted(accessToken) +
         ", refreshToken=" + redacted(refreshToken) + ")";
}

// The refresh token is the only field, so nothing readable is left.
std::string LogoutRequestDto::toString() const {
  return "LogoutRequestDto(refreshToken=" + redacted(refreshToken) + ")";
}

// Every stream operator forwards to toString, so streaming a record prints the same text, with the
// same fields redacted, as calling toString.
std::ostream& operator<<(std::ostream& out, const LoginRequestDto& dto) { return out << dto.toString(); }
std::ostream& operator<<(std::ostream& out, const LoginUserDto& dto) { return out << dto.toString(); }
std::ostream& operator<<(std::ostream& out, const LoginResponseDto& dto) { return out << dto.toString(); }
std::ostream& operator<<(std::ostream& out, const SignUpRequestDto& dto) { return out << dto.toString(); }
std::ostream& operator<<(std::ostream& out, const SignUpResponseDto& dto) { return out << dto.toString(); }
std::ostream& operator<<(std::ostream& out, const LogoutRequestDto& dto) { return out << dto.toString(); }

}  // namespace pelmora
