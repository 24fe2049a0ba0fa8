#pragma once

#include "platform/async/Task.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"
#include "services/api/ApiClients.h"
#include "services/api/HouseholdScope.h"
#include "services/api/ServiceError.h"
#include "services/api/UrlEncoding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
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

// `path` naming the household the program's screens show as `?household=`, so that the service
// refuses the request once the member no longer belongs to it; unchanged while none is known.
inline std::string inShownHousehold(const AuthenticatedApiClient& api, std::string path) {
  std::shared_ptr<HouseholdScope> scope = api.household();
  std::string named = scope ? scope->named() : std::string();
  if (named.empty()) return path;
  return path + (path.find('?') == std::string::npos ? "?" : "&") + "household=" + encodeQueryValue(named);
}

// Sends as given: for the requests that ask which household the member is in now.
template <class Api>
Task<HttpResponse> sendAsIs(std::shared_ptr<Api> api, HttpMethod method, std::string path,
                            std::optional<std::string> body = std::nullopt) {
  HttpRequest request(method, api->url(path), {}, std::move(body));
  HttpResponse response = co_await api->http().send(std::move(request));
  co_return response;
}

// What a refusal for a household the member no longer belongs to tells the screens: a refused
// read moves them to the member's household now, a refused change leaves its page to say why.
inline void noteHouseholdRefusal(const AuthenticatedApiClient& api, HttpMethod method, const HttpResponse& response) {
  if (!refusedAsNotMember(response)) return;
  if (std::shared_ptr<HouseholdScope> scope = api.household()) scope->sawRefusal(method == HttpMethod::Get);
}

// The signed-in user's requests name the household shown (see inShownHousehold).
template <class Api>
Task<HttpResponse> sendTo(std::shared_ptr<Api> api, HttpMethod method, std::string path,
                          std::optional<std::string> body = std::nullopt) {
  if constexpr (!std::is_base_of_v<AuthenticatedApiClient, Api>) {
    co_return co_await sendAsIs(std::move(api), method, std::move(path), std::move(body));
  } else {
    HttpResponse response = co_await sendAsIs(api, method, inShownHousehold(*api, std::move(path)), std::move(body));
    noteHouseholdRefusal(*api, method, response);
    co_return response;
  }
}

}  // namespace pelmora
