#pragma once

#include "platform/async/Task.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// Sends one request to `path` under the client's base URL, with a JSON body when given. The client
// must outlive the task.
template <class Api>
Task<HttpResponse> sendTo(Api& api, HttpMethod method, std::string path, std::optional<std::string> body = std::nullopt) {
  HttpRequest request(method, api.url(path), {}, std::move(body));
  HttpResponse response = co_await api.http().send(std::move(request));
  co_return response;
}

}  // namespace pelmora
