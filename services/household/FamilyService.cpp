/*
 * Implements the household operations as HTTP calls on the authenticated client, through two
 * helpers: familyRequest for answers that carry a Family and inviteRequest for answers that carry
 * an invitation. Each helper sends the request, turns a refused status into a ServiceError through
 * serverError, then reads the JSON body into a domain record. Family answers also update the
 * client's household scope when it has one, either by choosing the returned household or by
 * recording what was seen of it. The service itself holds only the shared client.
 */
#include "services/household/FamilyService.h"

#include "platform/json/JsonText.h"
#include "services/api/ApiRequest.h"
#include "services/household/FamilyDto.h"
#include "services/api/ServiceError.h"
#include "services/api/UrlEncoding.h"
#include "services/values/UnicodeWhitespace.h"

#include <exception>
#include <optional>
#include <utility>

namespace pelmora {

namespace {

using Api = std::shared_ptr<AuthenticatedApiClient>;

// Picks the error text in a fixed order: a refusal that failure marks notMember, then the server's
// own error text after redactTokens, then fixed text for 401 and 403, else the fallback with the
// status. For example, a 500 on removeMember gives "Couldn't remove that member (500)."
ServiceError serverError(const AuthenticatedApiClient& api, const HttpResponse& response, const std::string& fallback) {
  if (ServiceError refused = failure(api, response, fallback); refused.notMember()) return refused;
  if (auto text = serviceErrorText(response.body)) return ServiceError(api.redactTokens(std::move(*text)));
  if (response.status == 401) return ServiceError("Your session expired. Please sign in again.");
  if (response.status == 403) return ServiceError("Only the owner can do that.");
  return ServiceError(fallback + " (" + std::to_string(response.status) + ").");
}

// How an answer's household bears on the one the screens show.
enum class Shows {
  Seen,    // where the member is now: a household other than the one shown changed under the screens
  Chosen,  // where the member just moved from this program: the screens follow
};

// Asking which household the member is in names none: the answer is the news, never a refusal.
Task<Family> familyRequest(Api api, HttpMethod method, std::string path, std::optional<std::string> body,
                           std::string fallback, Shows shows = Shows::Seen) {
  // A GET goes through sendAsIs with no body; every other method goes through sendTo with the
  // optional body.
  Task<HttpResponse> sent = method == HttpMethod::Get ? sendAsIs(api, method, std::move(path))
                                                      : sendTo(api, method, std::move(path), std::move(body));
  HttpResponse response = co_await std::move(sent);
  // Only 200 counts as success here; any other status, including another 2xx, throws.
  if (response.status != 200) throw serverError(*api, response, fallback);
  Family family = readJson<FamilyDto>(response.body).toDomain();
  // Without a scope from the client nothing is updated, and the family is only returned.
  if (auto scope = api->household()) {
    if (shows == Shows::Chosen) {
      scope->choose(family.id);
    } else {
      scope->sawMember(family.id, HouseholdScope::Seen{family.name, family.memberCount()});
    }
  }
  co_return family;
}

Task<FamilyInvite> inviteRequest(Api api, std::string path, std::optional<std::string> body, std::string fallback) {
  HttpResponse response = co_await sendTo(api, HttpMethod::Post, std::move(path), std::move(body));
  // Both 201 and 200 count as success, and the body is read the same way for either.
  if (response.status != 201 && response.status != 200) throw serverError(*api, response, fallback);
  co_return readJson<InviteDto>(response.body).toDomain();
}

}  // namespace

FamilyService::FamilyService(std::shared_ptr<AuthenticatedApiClient> api) : api_(std::move(api)) {}

Task<Family> FamilyService::family() {
  return familyRequest(api_, HttpMethod::Get, "/household", std::nullopt, "Couldn't load your household");
}

Task<Family> FamilyService::rename(std::string name) {
  return familyRequest(api_, HttpMethod::Patch, "/household", writeJson(RenameBodyDto{std::move(name)}),
                       "Couldn't rename the household");
}

Task<FamilyInvite> FamilyService::createInvite() {
  return inviteRequest(api_, "/household/invitations", std::nullopt, "Couldn't create an invite");
}

// Shares the join fallback text with acceptInvite. Unlike acceptInvite, it yields an invitation
// and leaves the household scope alone.
Task<FamilyInvite> FamilyService::checkInvite(std::string code) {
  return inviteRequest(api_, "/household/invitations/check", writeJson(AcceptBodyDto{std::move(code)}),
                       "Couldn't join the household");
}

Task<Family> FamilyService::acceptInvite(std::string code) {
  return familyRequest(api_, HttpMethod::Post, "/household/invitations/accept",
                       writeJson(AcceptBodyDto{std::move(code)}), "Couldn't join the household", Shows::Chosen);
}

Task<Family> FamilyService::leave() {
  return familyRequest(api_, HttpMethod::Post, "/household/leave", std::nullopt, "Couldn't leave the household",
                       Shows::Chosen);
}

Task<Family> FamilyService::removeMember(std::string userId) {
  // The id is encoded as a single path segment, so characters such as '/' in it cannot change the
  // route.
  return familyRequest(api_, HttpMethod::Delete, "/household/members/" + encodePathSegment(userId), std::nullopt,
                       "Couldn't remove that member");
}

}  // namespace pelmora
