#pragma once

#include "server/api/HouseholdApi.h"
#include "server/api/Reply.h"
#include "server/http/ClientAddress.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::server {

// The largest request body the service reads, chunked or not.
inline constexpr std::size_t kMaxBodyBytes = 1 << 20;

// What the front end tells about each answered request. No bodies and no header values: they
// carry passwords and tokens.
struct Exchange {
  std::string method;
  std::string path;        // below the base path (the whole path outside it), percent-encoding as sent
  std::string query;       // the text after "?", or empty
  bool hadBearer = false;  // an "Authorization: Bearer ..." header, valid or not
  int status = 0;
  std::string_view route;  // the path template that answered, "-" for none
  double durationMs = 0;
};

// How the household API is served over HTTP: where, with how many threads, within which bounds,
// and what it tells on the way. The front end owns it; its connections read it.
struct FrontendOptions {
  std::string address = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string basePath = "/api/v1";
  int threads = 24;  // serving threads, each with a database connection of its own
  // The proxy in front of the service and the one header it names the client in (see
  // clientAddress); none: every peer is the client, and no such header is read.
  std::optional<TrustedProxy> trustedProxy;
  // How long a connection may wait for its next request (its first included) before it is closed.
  int keepAliveSeconds = 5;
  // How long a request's headers and body may take to arrive, from its first byte; the
  // connection is closed after it.
  int requestSeconds = 10;
  // How long a finished answer may take to leave: a client that reads it slower is cut off.
  int writeSeconds = 30;
  // An answer going out whose client takes none of it for this long is not being read: past the
  // bound on unread answers, such answers go before any that are.
  int stalledAnswerMs = 1000;
  // Asked before the routes (on a password route, when its check's turn comes); a reply it gives
  // answers the request instead (test hooks).
  std::function<std::optional<Reply>(const ApiRequest&)> intercept;
  // Told about every answer, once, on the connection loop just before it goes out (refusals of
  // what could not be read, and of a connection the service has no room for, among them).
  std::function<void(const Exchange&)> observe;
  // Called on the loop each time a connection starts waiting for its next request, its idle bound
  // already running (test hooks).
  std::function<void()> awaiting;
  // Told, at most once a minute each, when connections are cut to keep the service up;
  // standard error when empty.
  std::function<void(const std::string&)> notice;
};

}  // namespace pelmora::server
