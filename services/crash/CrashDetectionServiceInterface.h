/*
 * Interface for a crash detector: collectors read events from crashEvents(), and simulateCrash()
 * asks the detector to report one.
 */
#pragma once

#include "platform/async/EventStream.h"
#include "services/crash/CrashEvent.h"

namespace pelmora {

class CrashDetectionServiceInterface {
 public:
  virtual ~CrashDetectionServiceInterface() = default;
  virtual const EventSource<CrashEvent>& crashEvents() const = 0;
  virtual void simulateCrash() = 0;
};

}  // namespace pelmora
