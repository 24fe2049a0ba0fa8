#include "services/api/ServiceError.h"

#include "platform/http/HttpResponse.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonText.h"
#include "services/api/ApiClients.h"
#include "services/values/UnicodeWhitespace.h"

#include <exception>
#include <utility>

namespace pelmora {

namespace {

struct ErrorText {
  std::optional<std::string> error;

  static ErrorText fromJson(const JsonReader& json) { return {json.nullable<std::string>("error")}; }
};

// The statuses whose text explains a refusal the user can act on: bad details, too many tries, no
// room left in the household's store.
bool explainsRefusal(int status) { return status == 422 || status == 429 || status == 507; }

}  // namespace

ServiceError failure(int status, const std::string& fallback) {
  if (status == 401) return ServiceError("Your session expired. Please sign in again.");
  if (status == 422) return ServiceError("Please check the details and try again.");
  return ServiceError(fallback + " (" + std::to_string(status) + ").");
}

ServiceError failure(const AuthenticatedApiClient& api, const HttpResponse& response, const std::string& fallback) {
  if (explainsRefusal(response.status)) {
    if (auto text = serviceErrorText(response.body)) return ServiceError(api.redactTokens(std::move(*text)));
  }
  return failure(response.status, fallback);
}

// A blank text would leave the screen with an empty error, so it counts as none.
std::optional<std::string> serviceErrorText(const std::string& body) {
  try {
    std::optional<std::string> text = readJson<ErrorText>(body).error;
    if (text && !isBlank(*text)) return text;
  } catch (const std::exception&) {
    // An unreadable body simply has no text of its own.
  }
  return std::nullopt;
}

}  // namespace pelmora
