#pragma once

#include "platform/http/HttpClient.h"
#include "services/api/UrlEncoding.h"
#include "services/session/SessionExpiryServiceInterface.h"
#include "services/session/SessionManagerInterface.h"
#include "services/session/TokenDtos.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

namespace detail {
struct BearerState;
}

// An HttpClient over a base client that signs requests to the API host with the session's bearer
// token and answers a 401 by renewing the token pair once and repeating the request once.
//
// - The pair is loaded from the session manager on first use (asked again while there is none)
//   and replaced only by a renewal. It is shared by the main thread and the pool, hence the lock.
// - Renewals are single-flight: concurrent 401s await one refresh request, and a request refused
//   with an older access token than the one now held repeats with the current one, renewing
//   nothing.
// - The refresh request goes straight to the base client: it carries no bearer header and is never
//   renewed itself.
// - The refresh exchange runs in the client's own scope on the background pool, not in the job of
//   the request that needed it: a pair the server issued is always stored (compare-and-set against
//   the refresh token the exchange started from), even when every waiting request was cancelled.
//   A cancelled request ends cancelled and reports nothing.
// - A refused renewal reports an expired session once, while a request still waits for it. A
//   transport failure during the renewal fails the waiting requests with that error and reports
//   nothing (a network blip must not sign anyone out).
class BearerHttpClient final : public HttpClient {
 public:
  BearerHttpClient(std::shared_ptr<HttpClient> base, std::string refreshUrl, std::string apiHost,
                   std::shared_ptr<SessionManagerInterface> sessionManager,
                   std::shared_ptr<SessionExpiryServiceInterface> sessionExpiry);

  Task<HttpResponse> send(HttpRequest request) override;

  // The token pair held now; nothing before the first request found a session.
  std::optional<TokenPairDto> heldPair() const;
  // True while a refresh exchange runs, whether or not anyone still waits for it.
  bool isRenewing() const;

 private:
  // Running requests hold the state too, so a client dropped mid-request leaves them sound.
  std::shared_ptr<detail::BearerState> state_;
};

}  // namespace pelmora
