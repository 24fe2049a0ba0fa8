#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmora::server {

// Ordered, so answers read in the same key order as the client's own records.
using Json = nlohmann::ordered_json;

// One answer of the household API, before any HTTP library sees it.
struct Reply {
  int status = 200;
  std::optional<Json> body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string_view route = "-";  // the path template that answered, for the log; "-" for none
  // An answer already written as JSON text, in place of `body`: a long list's tree costs several
  // times the memory and time of its text (see jsonListReply).
  std::optional<std::string> text = std::nullopt;
};

inline Reply jsonReply(int status, Json body) { return {status, std::move(body), {}}; }
inline Reply noContent() { return {204, std::nullopt, {}}; }

// A handler's refusal: nothing it changed is kept, and a non-empty message goes out as
// {"error": message}, a text fit for the user to read. A refusal a program must tell apart from
// others of its status, whatever the words, names its reason as {"code": reason} beside them.
class Refusal final : public std::runtime_error {
 public:
  Refusal(int status, const std::string& message, std::string code = {})
      : std::runtime_error(message), status_(status), code_(std::move(code)) {}
  int status() const { return status_; }
  const std::string& code() const { return code_; }

 private:
  int status_;
  std::string code_;
};

inline Reply refusalReply(const Refusal& refusal) {
  Reply reply{refusal.status(), std::nullopt, {}};
  if (*refusal.what() != '\0') reply.body = Json{{"error", refusal.what()}};
  if (reply.body && !refusal.code().empty()) (*reply.body)["code"] = refusal.code();
  return reply;
}

// The answers for an address no route serves, and for a fault whose cause only the log reads.
inline Reply notFound() { return refusalReply(Refusal(404, "Not found.")); }
inline Reply serverFault() {
  return refusalReply(Refusal(500, "Something went wrong on the server. Try again later."));
}

// No "error" text: the client's own session text reads better than anything said here.
inline Reply challenge() { return {401, std::nullopt, {{"WWW-Authenticate", "Bearer"}}}; }

}  // namespace pelmora::server
