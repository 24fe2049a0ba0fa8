#include "services/api/BearerHttpClient.h"

#include "platform/async/Suspend.h"
#include "platform/async/SupervisorScope.h"
#include "platform/async/ThreadPool.h"
#include "platform/http/HttpError.h"
#include "platform/json/JsonText.h"
#include "services/api/BearerChallenge.h"
#include "services/values/UnicodeWhitespace.h"

#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace pelmora {

namespace {

enum class RenewalKind {
  Renewed,  // a newer pair is held: repeat the request with it
  Refused,  // no pair: the 401 stands
  Failed,   // the exchange got no answer: the request fails with `error`
};

struct RenewalOutcome {
  RenewalOutcome() = default;
  RenewalOutcome(RenewalKind kind, std::optional<TokenPairDto> pair = std::nullopt, std::exception_ptr error = nullptr)
      : kind(kind), pair(std::move(pair)), error(std::move(error)) {}

  RenewalKind kind = RenewalKind::Refused;
  std::optional<TokenPairDto> pair;
  std::exception_ptr error;
};

// One renewal in progress and the requests that wait for its outcome. A request counts as
// interested from the moment it joins until it leaves (taking the outcome or being cancelled), so
// the renewal knows whether anyone still waits for a refusal to be reported.
class RenewalFlight {
 public:
  struct Settled {
    std::vector<std::shared_ptr<Completion<RenewalOutcome>>> waiters;
    bool anyoneInterested = false;
  };

  void join() {
    std::lock_guard lock(mutex_);
    ++interested_;
  }
  void leave() {
    std::lock_guard lock(mutex_);
    --interested_;
  }

  static Task<RenewalOutcome> wait(std::shared_ptr<RenewalFlight> self) {
    return suspendUntil<RenewalOutcome>(
        [self](std::shared_ptr<Completion<RenewalOutcome>> completion) -> Canceller<RenewalOutcome> {
          // Once the completion is handed over the task may resume and end this lambda's frame:
          // only locals from here on.
          std::shared_ptr<RenewalFlight> flight = self;
          std::unique_lock lock(flight->mutex_);
          if (!flight->outcome_) {
            flight->waiters_.push_back(completion);
            return [flight, waiter = std::weak_ptr(completion)] { flight->forget(waiter.lock()); };
          }
          RenewalOutcome outcome = *flight->outcome_;
          lock.unlock();
          completion->resolve(std::move(outcome));
          return {};
        });
  }

  // Records the outcome; the caller wakes the waiters it returns.
  Settled settle(const RenewalOutcome& outcome) {
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
    Settled settled;
    settled.waiters.swap(waiters_);
    settled.anyoneInterested = interested_ > 0;
    return settled;
  }

 private:
  void forget(const std::shared_ptr<Completion<RenewalOutcome>>& waiter) {
    std::lock_guard lock(mutex_);
    std::erase(waiters_, waiter);
  }

  std::mutex mutex_;
  int interested_ = 0;
  std::optional<RenewalOutcome> outcome_;
  std::vector<std::shared_ptr<Completion<RenewalOutcome>>> waiters_;
};

// A request's interest in a flight, given up however the request's frame ends.
class FlightTicket {
 public:
  explicit FlightTicket(std::shared_ptr<RenewalFlight> flight) : flight_(std::move(flight)) { flight_->join(); }
  ~FlightTicket() { flight_->leave(); }
  FlightTicket(const FlightTicket&) = delete;
  FlightTicket& operator=(const FlightTicket&) = delete;

 private:
  std::shared_ptr<RenewalFlight> flight_;
};

}  // namespace

namespace detail {

struct BearerState {
  std::shared_ptr<HttpClient> base;
  std::string refreshUrl;
  std::string apiHost;
  std::shared_ptr<SessionManagerInterface> sessionManager;
  std::shared_ptr<SessionExpiryServiceInterface> sessionExpiry;

  std::mutex mutex;
  std::optional<TokenPairDto> pair;
  std::shared_ptr<RenewalFlight> flight;

  // The refresh exchange runs here rather than in the job of the request that needed it: once the
  // refresh token is sent the server may have consumed it, so the pair it issues must be stored
  // whoever still waits for it.
  SupervisorScope renewals{backgroundPool()};
};

}  // namespace detail

namespace {

using detail::BearerState;

bool isApiHost(const BearerState& state, const std::string& url) {
  return !state.apiHost.empty() && urlHost(url) == state.apiHost;
}

std::optional<TokenPairDto> loadPair(BearerState& state) {
  {
    std::lock_guard lock(state.mutex);
    if (state.pair) return state.pair;
  }
  std::optional<Session> session = state.sessionManager->currentSession();
  if (!session) return std::nullopt;
  std::lock_guard lock(state.mutex);
  if (!state.pair) state.pair.emplace(session->accessToken, session->refreshToken);
  return state.pair;
}

HttpRequest withBearer(HttpRequest request, const std::optional<std::string>& accessToken) {
  if (accessToken) request.headers.set("Authorization", "Bearer " + *accessToken);
  return request;
}

// The held pair's refresh token, else the session's; empty when both are blank.
std::string chooseRefreshToken(BearerState& state) {
  std::string held;
  {
    std::lock_guard lock(state.mutex);
    if (state.pair) held = state.pair->refreshToken;
  }
  if (!isBlank(held)) return held;
  std::optional<Session> session = state.sessionManager->currentSession();
  if (session && !isBlank(session->refreshToken)) return session->refreshToken;
  return {};
}

std::optional<TokenPairDto> readPair(const HttpResponse& response) {
  if (response.status != 200) return std::nullopt;
  try {
    return readJson<TokenPairDto>(response.body);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Task<RenewalOutcome> exchange(std::shared_ptr<BearerState> state) {
  std::string refreshToken = chooseRefreshToken(*state);
  if (refreshToken.empty()) co_return RenewalOutcome(RenewalKind::Refused);
  std::optional<HttpResponse> response;
  try {
    HttpRequest request(HttpMethod::Post, state->refreshUrl, {}, writeJson(RefreshRequestDto(refreshToken)));
    response = co_await state->base->send(std::move(request));
  } catch (const CancellationError&) {
    throw;
  } catch (const HttpError&) {
    co_return RenewalOutcome(RenewalKind::Failed, std::nullopt, std::current_exception());
  } catch (...) {
    // Any other failure to send counts as a refused renewal.
  }
  std::optional<TokenPairDto> pair;
  if (response) pair = readPair(*response);
  if (!pair) co_return RenewalOutcome(RenewalKind::Refused);
  state->sessionManager->updateTokensIfCurrent(refreshToken, pair->accessToken, pair->refreshToken);
  co_return RenewalOutcome(RenewalKind::Renewed, std::move(pair));
}

// Ends the flight: a new pair becomes the held one before anyone waiting sees it, and a refusal is
// reported once, while a request still waits for it (a request cancelled meanwhile reports nothing;
// after a sign-out nobody is left to sign out).
void land(BearerState& state, const std::shared_ptr<RenewalFlight>& flight, const RenewalOutcome& outcome) {
  {
    std::lock_guard lock(state.mutex);
    if (outcome.kind == RenewalKind::Renewed) state.pair = outcome.pair;
    if (state.flight == flight) state.flight.reset();
  }
  RenewalFlight::Settled settled = flight->settle(outcome);
  if (outcome.kind == RenewalKind::Refused && settled.anyoneInterested) state.sessionExpiry->reportExpired();
  for (auto& waiter : settled.waiters) waiter->resolve(outcome);
}

// Runs in the client's own scope. An exchange that ends without an answer (the transport shut
// down) fails its waiters with the connection text: whether the server consumed the refresh token
// is unknown, so nobody sends it again in their place.
Task<void> renew(std::shared_ptr<BearerState> state, std::shared_ptr<RenewalFlight> flight) {
  RenewalOutcome outcome;
  try {
    outcome = co_await exchange(state);
  } catch (...) {
    outcome = RenewalOutcome(RenewalKind::Failed, std::nullopt, std::make_exception_ptr(HttpError::unreachable()));
  }
  land(*state, flight, outcome);
}

// A pair newer than `sentAccess`: the one held already, or the outcome of the renewal in flight,
// which this request starts when there is none.
Task<RenewalOutcome> obtainNewerPair(std::shared_ptr<BearerState> state, std::optional<std::string> sentAccess) {
  std::shared_ptr<RenewalFlight> flight;
  std::optional<TokenPairDto> newer;
  bool starting = false;
  {
    std::lock_guard lock(state->mutex);
    if (state->pair && sentAccess != state->pair->accessToken) {
      newer = state->pair;
    } else {
      starting = !state->flight;
      if (starting) state->flight = std::make_shared<RenewalFlight>();
      flight = state->flight;
    }
  }
  if (newer) co_return RenewalOutcome(RenewalKind::Renewed, std::move(newer));
  FlightTicket ticket(flight);
  if (starting) state->renewals.launch(renew(state, flight));
  auto waiting = RenewalFlight::wait(flight);
  co_return co_await std::move(waiting);
}

Task<HttpResponse> sendAuthorized(std::shared_ptr<BearerState> state, HttpRequest request) {
  if (!isApiHost(*state, request.url)) co_return co_await state->base->send(std::move(request));
  std::optional<std::string> sentAccess;
  if (auto pair = loadPair(*state)) sentAccess = pair->accessToken;
  HttpResponse response = co_await state->base->send(withBearer(request, sentAccess));
  if (response.status != 401 || !invitesRenewal(response.headers)) co_return response;
  RenewalOutcome outcome = co_await obtainNewerPair(state, sentAccess);
  if (outcome.kind == RenewalKind::Failed) std::rethrow_exception(outcome.error);
  if (!outcome.pair) co_return response;
  co_return co_await state->base->send(withBearer(std::move(request), outcome.pair->accessToken));
}

}  // namespace

BearerHttpClient::BearerHttpClient(std::shared_ptr<HttpClient> base, std::string refreshUrl, std::string apiHost,
                                   std::shared_ptr<SessionManagerInterface> sessionManager,
                                   std::shared_ptr<SessionExpiryServiceInterface> sessionExpiry)
    : state_(std::make_shared<BearerState>()) {
  state_->base = std::move(base);
  state_->refreshUrl = std::move(refreshUrl);
  state_->apiHost = std::move(apiHost);
  state_->sessionManager = std::move(sessionManager);
  state_->sessionExpiry = std::move(sessionExpiry);
}

Task<HttpResponse> BearerHttpClient::send(HttpRequest request) { return sendAuthorized(state_, std::move(request)); }

std::optional<TokenPairDto> BearerHttpClient::heldPair() const {
  std::lock_guard lock(state_->mutex);
  return state_->pair;
}

bool BearerHttpClient::isRenewing() const { return state_->renewals.runningCount() > 0; }

}  // namespace pelmora
