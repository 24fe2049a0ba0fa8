#pragma once

#include "platform/async/EventStream.h"
#include "platform/async/Suspend.h"

namespace pelmora {

// Where a failed token renewal says that the session can no longer be used.
class SessionExpiryServiceInterface {
 public:
  virtual ~SessionExpiryServiceInterface() = default;
  // One valueless event per report; nothing is replayed to a later collector.
  virtual const EventSource<Unit>& sessionExpiredEvents() const = 0;
  // Never waits; callable from any thread.
  virtual void reportExpired() = 0;
};

}  // namespace pelmora
