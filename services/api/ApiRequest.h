#pragma once

#include "platform/async/Task.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// Sends one request to `path` under the client's base URL, with a JSON body when given. The task
// keeps the client alive.
// `path` naming the record's state a delete was made from as `?version=`, so the service refuses it
// once someone changed the record since; a `version` of 0 (none known) names nothing.
inline std::string withSeenVersion(std::string path, std::int64_t version) {
  if (version == 0) return path;
  return path + "?version=" + std::to_string(version);
}

template <class Api>
Task<HttpResponse> sendTo(std::shared_ptr<Api> api, HttpMethod method, std::string path,
                          std::optional<std::string> body = std::nullopt) {
  HttpRequest request(method, api->url(path), {}, std::move(body));
  HttpResponse response = co_await api->http().send(std::move(request));
  co_return response;
}

}  // namespace pelmora
