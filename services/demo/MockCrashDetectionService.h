#pragma once

#include "services/crash/CrashDetectionServiceInterface.h"

#include <cstddef>
#include <cstdint>

namespace pelmora {

// The program's only crash detector: simulateCrash() reports an event with the next id (1, 2, ...).
// An event reported while nobody collects is lost, but its id is used up.
class MockCrashDetectionService final : public CrashDetectionServiceInterface {
 public:
  static constexpr std::size_t kRoom = 4;

  MockCrashDetectionService() : events_(0, kRoom), crashEvents_(events_.source()) {}

  const EventSource<CrashEvent>& crashEvents() const override { return crashEvents_; }
  void simulateCrash() override { events_.tryEmit(CrashEvent(++counter_)); }

 private:
  EventStream<CrashEvent> events_;
  EventSource<CrashEvent> crashEvents_;
  std::int64_t counter_ = 0;
};

}  // namespace pelmora
