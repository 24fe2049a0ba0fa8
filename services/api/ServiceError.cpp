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

// Read apart from the text: a reason of another form leaves the words as they are.
struct ErrorCode {
  std::optional<std::string> code;

  static ErrorCode fromJson(const JsonReader& json) { return {json.nullable<std::string>("code")}; }
};

// The service's name for the refusal of a request that names a household the member left.
constexpr const char* kNotMemberCode = "not-a-member";

constexpr int kUnauthorized = 401;
constexpr int kNotFound = 404;
constexpr int kConflict = 409;

ServiceError::Record recordOf(int status) {
  if (status == kNotFound) return ServiceError::Record::Gone;
  if (status == kConflict) return ServiceError::Record::Changed;
  return ServiceError::Record::Unsaid;
}

std::optional<std::string> reasonIf(const std::exception_ptr& failure, bool (ServiceError::*said)() const) {
  if (!failure) return std::nullopt;
  try {
    std::rethrow_exception(failure);
  } catch (const ServiceError& error) {
    if ((error.*said)()) return std::string(error.what());
  } catch (...) {
    // Any other failure, a cancellation included, says nothing about the record.
  }
  return std::nullopt;
}

}  // namespace

ServiceError failure(int status, const std::string& fallback) {
  if (status == kUnauthorized) return ServiceError("Your session expired. Please sign in again.");
  if (status == 422) return ServiceError("Please check the details and try again.");
  return ServiceError(fallback + " (" + std::to_string(status) + ").");
}

ServiceError failure(const AuthenticatedApiClient& api, const HttpResponse& response, const std::string& fallback) {
  // A 401 that reaches a service is a session the renewal could not save: that is said the same
  // way whatever the answer's body holds.
  if (response.status == kUnauthorized) return failure(response.status, fallback);
  if (auto text = serviceErrorText(response.body)) {
    ServiceError::Record record =
        refusedAsNotMember(response) ? ServiceError::Record::NotMember : recordOf(response.status);
    return ServiceError(api.redactTokens(std::move(*text)), record);
  }
  return failure(response.status, fallback);
}

// Replacing a password inside the words would garble them when it is short (a password "a" is in
// almost every sentence), so words that hold it give way to the caller's text whole.
ServiceError failure(const HttpResponse& response, ServiceError fallback, const std::string& secret) {
  std::optional<std::string> text = serviceErrorText(response.body);
  if (!text || (!secret.empty() && text->find(secret) != std::string::npos)) return fallback;
  return ServiceError(*text, response.status == kNotFound);
}

bool refusedAsNotMember(const HttpResponse& response) {
  if (response.status != 403) return false;
  try {
    return readJson<ErrorCode>(response.body).code == kNotMemberCode;
  } catch (const std::exception&) {
    return false;
  }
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

std::optional<std::string> goneReason(const std::exception_ptr& failure) {
  return reasonIf(failure, &ServiceError::gone);
}

std::optional<std::string> changedReason(const std::exception_ptr& failure) {
  return reasonIf(failure, &ServiceError::changed);
}

std::optional<std::string> notMemberReason(const std::exception_ptr& failure) {
  return reasonIf(failure, &ServiceError::notMember);
}

}  // namespace pelmora
