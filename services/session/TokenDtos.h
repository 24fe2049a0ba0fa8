/*
 * Holds the request and reply bodies of a token renewal together with their JSON mapping. toJson
 * writes each token under a field named like the member, and fromJson reads the same names back
 * through JsonReader::required.
 */
#pragma once

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "services/values/Record.h"

#include <iosfwd>
#include <string>
#include <utility>

namespace pelmora {

// The body of a token renewal request.
struct RefreshRequestDto {
  explicit RefreshRequestDto(std::string refreshToken) : refreshToken(std::move(refreshToken)) {}

  // Sent as the "refreshToken" JSON field. When it is empty, the text form prints nothing for it
  // rather than "<redacted>".
  std::string refreshToken;

  void toJson(JsonWriter& json) const { json.field("refreshToken", refreshToken); }
  static RefreshRequestDto fromJson(const JsonReader& json) {
    return RefreshRequestDto(json.required<std::string>("refreshToken"));
  }
  // The token is redacted.
  PELMORA_RECORD(RefreshRequestDto, refreshToken)
  PELMORA_SECRET_FIELDS(refreshToken)
};

// The answer to a token renewal.
struct TokenPairDto {
  TokenPairDto(std::string accessToken, std::string refreshToken)
      : accessToken(std::move(accessToken)), refreshToken(std::move(refreshToken)) {}

  std::string accessToken;
  std::string refreshToken;

  // Field names here must match those read in fromJson, or a written pair would not read back.
  void toJson(JsonWriter& json) const { json.field("accessToken", accessToken).field("refreshToken", refreshToken); }
  static TokenPairDto fromJson(const JsonReader& json) {
    return TokenPairDto(json.required<std::string>("accessToken"), json.required<std::string>("refreshToken"));
  }
  // Both tokens are redacted.
  PELMORA_RECORD(TokenPairDto, accessToken, refreshToken)
  PELMORA_SECRET_FIELDS(accessToken, refreshToken)
};

}  // namespace pelmora
