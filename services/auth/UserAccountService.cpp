/*
 * Deletes the signed-in account with one DELETE per collection of the flow. A 200 or 204 completes
 * it. Any other status fails with the service's own text (after `redactTokens`) when the body has
 * one, otherwise with a status text.
 */
#include "services/auth/UserAccountService.h"

#include "services/api/ServiceError.h"

#include <string>
#include <utility>

namespace pelmora {

namespace {

Task<Unit> sendDeletion(std::shared_ptr<AuthenticatedApiClient> api) {
  HttpResponse response = co_await api->http().send(HttpRequest(HttpMethod::Delete, api->url("/account")));
  if (response.status != 204 && response.status != 200) {
    if (auto text = serviceErrorText(response.body)) throw ServiceError(api->redactTokens(std::move(*text)));
    throw ServiceError("Couldn't delete your account (" + std::to_string(response.status) + "). Please try again.");
  }
  co_return Unit{};
}

}  // namespace

Flow<Unit> UserAccountService::deleteAccount() {
  return Flow<Unit>::fromTask([api = api_] { return sendDeletion(api); });
}

}  // namespace pelmora
