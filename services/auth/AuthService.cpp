/*
 * Turns sign-in, sign-up and sign-out into cold flows. Each public method copies the shared client
 * and its arguments into a lambda that `Flow::fromTask` runs. That lambda starts a coroutine which
 * builds one POST, awaits the response and maps it. Login and sign-up trim the e-mail and name but
 * never the password, hand any refused status to `failure` with a status text, and build a Session
 * from the decoded answer. Logout ignores whatever comes back.
 */
#include "services/auth/AuthService.h"

#include "platform/json/JsonText.h"
#include "services/auth/AuthDtos.h"
#include "services/api/ServiceError.h"
#include "services/values/UnicodeWhitespace.h"

#include <utility>

namespace pelmora {

namespace {

using Api = std::shared_ptr<UnauthenticatedApiClient>;

// The service's own words when it explained the refusal (a sign-in limit, a name too long), else
// the texts below, which say only what the status can.
ServiceError loginFailure(int status) {
  // 401 means the credentials were wrong and 422 that the service rejected their form.
  if (status == 401) return ServiceError("Invalid email or password.");
  if (status == 422) return ServiceError("Please enter a valid email and password.");
  // Any other status falls back to a generic text carrying the number, e.g. 500 gives "Sign in
  // failed (500). Please try again."
  return ServiceError("Sign in failed (" + std::to_string(status) + "). Please try again.");
}

// 409 is read as a taken e-mail, and 400 and 422 alike as invalid input.
ServiceError signUpFailure(int status) {
  if (status == 409) return ServiceError("An account with that email already exists.");
  if (status == 422 || status == 400)
    return ServiceError("Enter a valid email and a password of at least 8 characters.");
  return ServiceError("Sign up failed (" + std::to_string(status) + "). Please try again.");
}

Task<Session> sendLogin(Api api, std::string email, std::string password) {
  HttpRequest request(HttpMethod::Post, api->url("/auth/login"), {},
                      writeJson(LoginRequestDto(trimWhitespace(email), password)));
  HttpResponse response = co_await api->http().send(std::move(request));
  // Only 200 counts as success here, so any other 2xx is treated as a refusal.
  if (response.status != 200) throw failure(response, loginFailure(response.status), password);
  auto answer = readJson<LoginResponseDto>(response.body);
  // The session takes the e-mail from the answer's nested user, not the one typed.
  co_return Session(answer.user.email, answer.accessToken, answer.refreshToken, answer.user.userId);
}

Task<Session> sendSignUp(Api api, std::string email, std::string password, std::string name) {
  HttpRequest request(HttpMethod::Post, api->url("/auth/signup"), {},
                      writeJson(SignUpRequestDto(trimWhitespace(name), trimWhitespace(email), password)));
  HttpResponse response = co_await api->http().send(std::move(request));
  // Unlike login, both 201 and 200 mean the account was created.
  if (response.status != 201 && response.status != 200)
    throw failure(response, signUpFailure(response.status), password);
  auto answer = readJson<SignUpResponseDto>(response.body);
  // The sign-up answer carries the e-mail and user id at its top level rather than under a user
  // object.
  co_return Session(answer.email, answer.accessToken, answer.refreshToken, answer.userId);
}

// The answer does not matter: the sign-out is complete as far as this side goes.
Task<Unit> sendLogout(Api api, std::string accessToken, std::string refreshToken) {
  // The access token goes in the bearer header and the refresh token in the body.
  HttpRequest request(HttpMethod::Post, api->url("/auth/logout"), {{"Authorization", "Bearer " + accessToken}},
                      writeJson(LogoutRequestDto(std::move(refreshToken))));
  // Status and body are discarded, so every HTTP status completes the flow with Unit.
  co_await api->http().send(std::move(request));
  co_return Unit{};
}

}  // namespace

Flow<Session> AuthService::login(const std::string& email, const std::string& password) {
  // The lambda holds its own copies of the strings and a share of the client, so the flow stays
  // usable after the caller's arguments and this service are gone.
  return Flow<Session>::fromTask([api = api_, email, password] { return sendLogin(api, email, password); });
}

Flow<Session> AuthService::signup(const std::string& email, const std::string& password, const std::string& name) {
  return Flow<Session>::fromTask(
      [api = api_, email, password, name] { return sendSignUp(api, email, password, name); });
}

Flow<Unit> AuthService::logout(const std::string& accessToken, const std::string& refreshToken) {
  return Flow<Unit>::fromTask(
      [api = api_, accessToken, refreshToken] { return sendLogout(api, accessToken, refreshToken); });
}

}  // namespace pelmora
