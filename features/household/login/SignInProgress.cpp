/*
 * Waits for the first session from a request and returns a SessionAttempt holding either the
 * session or the error text. Cancellation is rethrown.
 */
#include "features/household/login/SignInProgress.h"

#include "platform/async/CancellationError.h"

#include <exception>

namespace pelmora {

Task<SessionAttempt> attemptSession(Flow<Session> request) {
  SessionAttempt attempt;
  try {
    auto first = request.first();
    attempt.session.emplace(co_await std::move(first));
  } catch (const CancellationError&) {
    // Rethrown so a cancelled scope still ends the coroutine.
    throw;
  } catch (const std::exception& error) {
    attempt.failure = error.what();
  } catch (...) {
  }
  // Any other exception leaves the attempt default-constructed, with no session.
  co_return attempt;
}

}  // namespace pelmora
