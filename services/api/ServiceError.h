#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace pelmora {

class AuthenticatedApiClient;
struct HttpResponse;

// A service operation's failure; its message is the text a screen shows as it stands.
class ServiceError : public std::runtime_error {
 public:
  // What the service said of the record a refused request named.
  enum class Record { Unsaid, Gone, Changed, NotMember };

  explicit ServiceError(const std::string& message, bool gone = false)
      : ServiceError(message, gone ? Record::Gone : Record::Unsaid) {}
  ServiceError(const std::string& message, Record record) : std::runtime_error(message), record_(record) {}

  // The record the request named is not there any more (another member deleted it), as the service
  // said in its own words: a caller shows what is there now instead of offering to try again.
  bool gone() const { return record_ == Record::Gone; }
  // The record changed since the copy the request was made from (another member changed it), as
  // the service said in its own words: a caller reads it again before anything is sent anew.
  bool changed() const { return record_ == Record::Changed; }
  // The member no longer belongs to the household the request named (removed, the household gone,
  // joined another from elsewhere): nothing was stored, and the screens move to the household the
  // member is in now.
  bool notMember() const { return record_ == Record::NotMember; }

 private:
  Record record_;
};

// The status rule the budget, calendar and groceries services share: 401 and 422 have texts of
// their own, any other status gives `fallback` + " (" + status + ").".
ServiceError failure(int status, const std::string& fallback);

// How every refusal of the signed-in user's requests becomes words: a refusal the service explained
// (a body holding a non-blank "error" text, whatever the status but 401) is told in the service's
// own words, with any token of `api` redacted; any other keeps the status rule above. A 404 the
// service explained is a record that is gone, a 409 it explained one that changed since it was read.
ServiceError failure(const AuthenticatedApiClient& api, const HttpResponse& response, const std::string& fallback);

// The same for a request made without the user's tokens (signing in or up): the service's words
// when it gave some, else `fallback`, which carries the caller's own text for the status. Words
// that quote `secret` (the password the request carried) are never shown: `fallback` stands in.
ServiceError failure(const HttpResponse& response, ServiceError fallback, const std::string& secret);

// Whether the service refused the request because the member no longer belongs to the household it
// named.
bool refusedAsNotMember(const HttpResponse& response);

// The non-blank "error" text of an answer's body; nothing for a body without one or not JSON at all.
std::optional<std::string> serviceErrorText(const std::string& body);

// The service's words when `failure` is a ServiceError saying that the record is gone; nothing
// for any other failure.
std::optional<std::string> goneReason(const std::exception_ptr& failure);

// The service's words when `failure` is a ServiceError saying that the record changed since it
// was read; nothing for any other failure.
std::optional<std::string> changedReason(const std::exception_ptr& failure);

// The service's words when `failure` is a ServiceError saying that the member no longer belongs to
// the household the request named; nothing for any other failure.
std::optional<std::string> notMemberReason(const std::exception_ptr& failure);

}  // namespace pelmora
