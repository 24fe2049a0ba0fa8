/*
 * Gives the two token renewal messages a text form for logs and test output, where every token
 * appears only as empty or "<redacted>". operator<< prints that same text.
 */
#include "services/session/TokenDtos.h"

#include "services/api/Redacted.h"

#include <ostream>

namespace pelmora {

std::string RefreshRequestDto::toString() const {
  return "RefreshRequestDto(refreshToken=" + redacted(refreshToken) + ")";
}

std::string TokenPairDto::toString() const {
  return "TokenPairDto(accessToken=" + redacted(accessToken) + ", refreshToken=" + redacted(refreshToken) + ")";
}

std::ostream& operator<<(std::ostream& out, const RefreshRequestDto& dto) { return out << dto.toString(); }
std::ostream& operator<<(std::ostream& out, const TokenPairDto& dto) { return out << dto.toString(); }

}  // namespace pelmora
