#pragma once

#include "platform/http/HttpHeaders.h"

#include <string>
#include <utility>

namespace pelmora {

// Every status is a response, 4xx and 5xx included; the service decides what a status means.
// Not an aggregate, for the reason given at HttpHeader.
struct HttpResponse {
  HttpResponse() = default;
  HttpResponse(int status, HttpHeaders headers = {}, std::string body = {})
      : status(status), headers(std::move(headers)), body(std::move(body)) {}

  int status = 0;
  HttpHeaders headers;
  std::string body;

  bool operator==(const HttpResponse&) const = default;
};

}  // namespace pelmora
