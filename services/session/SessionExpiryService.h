#pragma once

#include "services/session/SessionExpiryServiceInterface.h"

#include <cstddef>

namespace pelmora {

// A slow collector gets up to kRoom pending events; the next one reported before it catches up is
// dropped, as is every event reported while nobody collects.
class SessionExpiryService final : public SessionExpiryServiceInterface {
 public:
  static constexpr std::size_t kRoom = 4;

  SessionExpiryService() : events_(0, kRoom), sessionExpiredEvents_(events_.source()) {}

  const EventSource<Unit>& sessionExpiredEvents() const override { return sessionExpiredEvents_; }
  void reportExpired() override { events_.tryEmit(Unit{}); }

 private:
  EventStream<Unit> events_;
  EventSource<Unit> sessionExpiredEvents_;
};

}  // namespace pelmora
