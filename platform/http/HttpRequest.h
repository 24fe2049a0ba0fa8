#pragma once

#include "platform/http/HttpHeaders.h"
#include "platform/http/HttpMethod.h"

#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// One request as the services build it. A body is sent as JSON; the client adds the "Content-Type"
// and "Accept" headers itself. Not an aggregate, for the reason given at HttpHeader.
struct HttpRequest {
  HttpRequest() = default;
  HttpRequest(HttpMethod method, std::string url, HttpHeaders headers = {},
              std::optional<std::string> body = std::nullopt)
      : method(method), url(std::move(url)), headers(std::move(headers)), body(std::move(body)) {}

  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;
  std::optional<std::string> body;

  bool operator==(const HttpRequest&) const = default;
};

}  // namespace pelmora
